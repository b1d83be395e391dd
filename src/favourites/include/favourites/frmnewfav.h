// SPDX-License-Identifier: MIT
// FrmNewFav: the "Directory Dialog", a small modal dialog in which the user picks a folder,
// sees how many files of a pattern it holds and, on request, a preview of its pictures.
// The dialog object outlives its window: DirPath and Preview keep their values after the
// window has closed, and the window is created afresh when it is next referred to.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace pictavo {

class DriveList;
class FolderList;
class PreviewFrame;

// The window and its controls, at their designed places.
class DirectoryWindow : public QDialog {
    Q_OBJECT
public:
    explicit DirectoryWindow(QWidget *parent = nullptr);

    DriveList *Drive1 = nullptr;
    FolderList *Dir1 = nullptr;
    QComboBox *Combo1 = nullptr;
    std::array<QLabel *, 2> Label1 = {};
    std::array<QPushButton *, 3> Command1 = {};  // OK, Cancel, Preview
    PreviewFrame *Frame1 = nullptr;

signals:
    // The pattern box lost the focus to another control of the window.
    void patternLeft();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class FrmNewFav : public QObject {
    Q_OBJECT
public:
    explicit FrmNewFav(QObject *parent = nullptr);
    ~FrmNewFav() override;

    QString DirPath() const { return m_dirPath; }
    // Stores the path, then opens it in the lists when it is a folder (creating the window,
    // hidden, if it is not loaded).
    void setDirPath(const QString &path);
    bool Preview() const { return m_preview; }
    // Widens the window to its preview and refreshes it, or narrows it.
    void setPreview(bool on);
    // Recounts the matching files of the open folder and, with the preview on, shows their
    // first page.
    void FileRefresh();
    // Creates the window if needed, shows it modal and returns when it has closed (unloaded).
    void showModal();
    // The loaded window, or nullptr.
    QDialog *window() const;
    DirectoryWindow *form() const { return m_window.data(); }

    // The window's widths, in twips, without and with the preview.
    static constexpr int NarrowWidth = 4225;
    static constexpr int WideWidth = 7365;

private:
    DirectoryWindow &loaded();
    void Load();
    void Drive1Change();
    void Command1Click(int index);
    void setCount(const QString &caption);

    QString m_dirPath;
    bool m_preview = false;
    QPointer<DirectoryWindow> m_window;
};

}  // namespace pictavo
