// SPDX-License-Identifier: MIT
// FrmView: the main window. It owns the controls and wires each to the collaborator for its
// concern; its public members are what other windows use.
#pragma once

#include <QMainWindow>
#include <memory>

#include "picture/picture.h"
#include "viewer/viewcontrols.h"

namespace pictavo {

class CompanionWindows;
class FavouritesMenu;
class FileCommands;
class PenControl;
class ProgressiveRenderer;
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
    const Picture &ShowedIcon() const { return m_controls.Image1.picture; }
    void setShowedIcon(const Picture &picture);
    void ShowImage(int index);
    void SetSpeedbar(const QString &state);
    void setStatusbar(const QString &text);
    // The file's name in the caption and why it is not shown in the name panel.
    void showRefusal(const QString &name, const QString &reason);
    void ZoomIcon(const QString &zoomValue);
    qint16 Zoomval() const;

    // For the program, which opens the companion windows, and for tests that look at what a
    // user sees.
    ViewControls &controls() { return m_controls; }
    ViewMenus &menus() { return m_menus; }
    QString panelText(int number) const;
    void setPanelText(int number, const QString &text);
    ViewNavigation &navigation() { return *m_navigation; }
    ZoomControl &zoom() { return *m_zoom; }
    CompanionWindows &companions() { return *m_companions; }
    SlideShowControl &slideShow() { return *m_slideShow; }
    PenControl &pen() { return *m_pen; }
    FavouritesMenu &favourites() { return *m_favourites; }
    FileCommands &fileCommands() { return *m_fileCommands; }

signals:
    // A new picture is shown (the actual-size window follows it while open).
    void showedIconChanged(const Picture &picture);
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

    ViewControls m_controls;
    ViewMenus m_menus;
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
