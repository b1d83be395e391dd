// SPDX-License-Identifier: MIT
// FrmBrowser, "Multi Icon Browser": a small floating window that shows the icon files of the
// folders it browses as a strip of seven pictures a page; a click on one hands it to the
// viewer. Its folders and its place are kept in the settings store between openings.
#pragma once

#include <QMap>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "browser/browserlists.h"
#include "picture/picture.h"

class QAction;
class QScrollBar;
class QToolBar;

namespace pictavo {

class BrowserSlot;
class CBorder3D;
class DrawingSurface;
class SlotFrames;

class FrmBrowser : public QWidget {
    Q_OBJECT
public:
    // Toolbar1's buttons, numbered from 1, separators included.
    enum : int {
        BrowseButton = 1,
        AppendButton = 2,
        PreviousButton = 4,
        NextButton = 5,
        CloseButton = 7,
    };
    static constexpr int SlotCount = BrowserLists::PageSize;

    // Asks the user for a folder: the one chosen, or the empty text when cancelled.
    using FolderChooser = std::function<QString()>;

    // Creating the window runs its load step: its place, its folders, page 1. Browse and
    // Append ask the folder chooser.
    explicit FrmBrowser(FolderChooser chooseFolder, QWidget *parent = nullptr);
    ~FrmBrowser() override;

    // Adds a folder and its icon files and recounts the pages; the slots are not repainted.
    void AddPics(const QString &DirPath);
    // Adds the folders stored for the browser, in order.
    void GetDirs();
    // Shows page PageNum and moves the scroll bar to it.
    void ImgRefresh(int PageNum);
    // Replaces the stored folder list by the browsed folders.
    void SaveDirs();

    void Toolbar1ButtonClick(int button);
    // The unload step: stores the folders and the place, then tells the viewer.
    void Unload();
    bool isUnloaded() const { return m_unloaded; }

    // The controls and lists, for collaborators and for tests that look at what a user sees.
    QToolBar *Toolbar1 = nullptr;
    QMap<int, QAction *> Toolbar1Buttons;
    DrawingSurface *Picture1 = nullptr;
    std::array<BrowserSlot *, SlotCount> Image1 = {};
    QScrollBar *VS1 = nullptr;
    const BrowserLists &lists() const { return m_lists; }
    BrowserLists &lists() { return m_lists; }
    CBorder3D &Border3D();

signals:
    // A slot was clicked: its picture for the viewer (the empty picture for an empty slot),
    // then the text for the viewer's status bar.
    void pictureChosen(const Picture &picture);
    void statusText(const QString &text);
    // The user closed the window, after its unload step.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    // PgUp and PgDn turn a page, Home and End go to the first and the last.
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void Load();
    void Image1Click(int index);

    FolderChooser m_chooseFolder;
    BrowserLists m_lists;
    const Picture EmptyPic;
    std::unique_ptr<SlotFrames> m_frames;
    bool m_unloaded = false;
};

}  // namespace pictavo
