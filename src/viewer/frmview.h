// SPDX-License-Identifier: MIT
// FrmView: the main window. It owns the controls and the window's state and routes each
// event to the collaborator for its concern; its public members are what other windows use.
#pragma once

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>

#include "picture/picture.h"
#include "viewcontrols.h"

namespace pictavo {

class CompanionWindows;
class FavouritesMenu;
class ViewSettings;
class FileCommands;
class PenControl;
class SlideShowControl;
class ToolbarCommands;
class ViewNavigation;
class ZoomControl;

// The window's module-level state.
struct ViewState {
    qint32 PenColor = 0;
    qint16 PenWidth = 0;
    int SlideInterval = 0;
    std::optional<qint16> SpeedIndex;
    qint16 FavCount = 0;
    bool PenDown = false;
    std::optional<float> LastX;
    float LastY = 0;
    qint16 IconCountValue = 0;
    QString ZoomIndex;  // an index 0 to 5 as text, or the text read from the settings
    QString ShowType;   // an index 0, 2, 3 or 4 as text, or the text read from the settings
    qint16 ZoomFactor = 0;
    QString CurrentPath;
    bool SlidePaused = false;
    std::array<QString, 5> ViewTypes;
};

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
    QString IconPath() const { return m_state.CurrentPath; }
    void setIconPath(const QString &path);
    void ImageRefresh();
    void setShowedIcon(const Picture &picture);
    void ShowImage(int index);
    void SetSpeedbar(const QString &state);
    void setStatusbar(const QString &text);
    void ZoomIcon(const QString &zoomValue);
    qint16 Zoomval() const { return m_state.ZoomFactor; }
    qint16 IconCount() const { return m_state.IconCountValue; }
    void setIconCount(qint16 count) { m_state.IconCountValue = count; }

    // For the window's collaborators and for tests that look at what a user sees.
    ViewControls &controls() { return m_controls; }
    ViewMenus &menus() { return m_menus; }
    ViewState &state() { return m_state; }
    QString panelText(int number) const;
    void setPanelText(int number, const QString &text);
    ViewNavigation &navigation() { return *m_navigation; }
    ZoomControl &zoom() { return *m_zoom; }
    CompanionWindows &companions() { return *m_companions; }
    SlideShowControl &slideShow() { return *m_slideShow; }
    PenControl &pen() { return *m_pen; }
    ToolbarCommands &toolbar() { return *m_toolbar; }
    FavouritesMenu &favourites() { return *m_favourites; }
    FileCommands &fileCommands() { return *m_fileCommands; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Initialize();
    void Load();
    void Unload();
    void connectHandlers();

    ViewControls m_controls;
    ViewMenus m_menus;
    ViewState m_state;
    std::unique_ptr<ViewNavigation> m_navigation;
    std::unique_ptr<FileCommands> m_fileCommands;
    std::unique_ptr<ZoomControl> m_zoom;
    std::unique_ptr<CompanionWindows> m_companions;
    std::unique_ptr<SlideShowControl> m_slideShow;
    std::unique_ptr<PenControl> m_pen;
    std::unique_ptr<ToolbarCommands> m_toolbar;
    std::unique_ptr<FavouritesMenu> m_favourites;
    std::unique_ptr<ViewSettings> m_settings;
};

}  // namespace pictavo
