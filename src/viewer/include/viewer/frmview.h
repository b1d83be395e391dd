// SPDX-License-Identifier: MIT
// FrmView: the main window. It owns the controls and wires each to the collaborator for its
// concern; its public members and signals are what the program and other windows use.
#pragma once

#include <QMainWindow>
#include <memory>

#include "picture/picture.h"
#include "viewer/companions.h"
#include "viewer/viewcontrols.h"

namespace pictavo {

class FavouritesMenu;
class FileCommands;
class PenControl;
class ProgressiveRenderer;
class ShownPicture;
class SlideShowControl;
class ViewNavigation;
class ViewSettings;
class ZoomControl;

class FrmView : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmView(QWidget *parent = nullptr);
    ~FrmView() override;

    void BoxSelected(qint16 boxIndex);
    void GetAll();
    void RestoreFav();
    void SaveAll();
    void SaveAllFav();
    QString IconPath() const;
    void setIconPath(const QString &path);
    void ImageRefresh();
    const Picture &ShowedIcon() const;
    void setShowedIcon(const Picture &picture);
    void ShowImage(int index);
    void SetSpeedbar(const QString &state);
    void setStatusbar(const QString &text);
    void ZoomIcon(const QString &zoomValue);
    qint16 Zoomval() const;

    // What the program asks beyond the form's own members: a path from the command line (false when
    // nothing is there), a companion the user closed, and the companions the options open at
    // start-up.
    bool openPath(const QString &path);
    void companionClosed(Companion which);
    void showCompanionsAtStartUp();

signals:
    // A new picture is shown (the actual-size window follows it while open).
    void showedIconChanged(const Picture &picture);
    // The companion windows' ticks changed, or the viewer was minimised or restored: the
    // program shows or hides them.
    void actualSizeRequested(bool visible);
    void browserRequested(bool visible);
    void organizerRequested(bool visible);
    // A folder became a favourite from the menu; the store is not yet written.
    void favouriteAdded();
    void optionsRequested();
    void aboutBoxRequested();
    // The viewer is closing: the windows it opened go with it.
    void unloading();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Load();
    void Unload();
    void connectHandlers();
    void connectMenus();
    void Toolbar1ButtonClick(int button);
    void MnuEditClick(int index);
    void MnuViewClick(int index);
    void MnuFileClick(int index);
    // A new picture: painted, described to screen readers and told to the followers.
    void showPicture(const Picture &picture);
    // The file's name in the caption and why it is not shown in the name panel.
    void showRefusal(const QString &name, const QString &reason);
    void setPanelText(int number, const QString &text);

    ViewControls m_controls;
    ViewMenus m_menus;
    // Children, so tests can find them; owned here, so they go before the controls they use.
    std::unique_ptr<ShownPicture> m_shown;
    std::unique_ptr<ViewNavigation> m_navigation;
    std::unique_ptr<FileCommands> m_fileCommands;
    std::unique_ptr<ZoomControl> m_zoom;
    std::unique_ptr<CompanionWindows> m_companions;
    std::unique_ptr<SlideShowControl> m_slideShow;
    std::unique_ptr<PenControl> m_pen;
    std::unique_ptr<FavouritesMenu> m_favourites;
    std::unique_ptr<ViewSettings> m_settings;
    ProgressiveRenderer *m_renderer = nullptr;
};

}  // namespace pictavo
