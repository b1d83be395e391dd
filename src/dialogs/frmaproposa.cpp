// SPDX-License-Identifier: MIT
#include "dialogs/frmaproposa.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "common/twips.h"
#include "common/windowplace.h"
#include "dialogs/physicalmemory.h"

namespace pictavo {

namespace {

enum Label {
    Product,
    Credit,
    Contact,
    MemoryCaption,
    MemoryHeading,
    TotalCaption,
    Total,
    AvailableCaption,
    Available
};

struct LabelDesign {
    int left, top, width, height;
    const char *caption;
    bool bold, underline, rightAligned;
};

const std::array<LabelDesign, 9> LabelDesigns = {{
    {960, 180, 1440, 195, "Pictavo 1.1x", true, false, false},
    {960, 570, 1845, 195,
     QT_TRANSLATE_NOOP("pictavo::FrmAproposA", "Written by the Pictavo developers"), false, false,
     false},
    {960, 795, 1905, 195, QT_TRANSLATE_NOOP("pictavo::FrmAproposA", "Pictavo project, MIT licence"),
     false, false, false},
    {960, 1410, 1995, 195, QT_TRANSLATE_NOOP("pictavo::FrmAproposA", "Physical Memory"), true, true,
     true},
    {3045, 1410, 1200, 195, "", false, false, false},
    {960, 1680, 1995, 195, QT_TRANSLATE_NOOP("pictavo::FrmAproposA", "Total :"), true, false, true},
    {3045, 1680, 1200, 195, "", false, false, false},
    {960, 1920, 1995, 195, QT_TRANSLATE_NOOP("pictavo::FrmAproposA", "Available :"), true, false,
     true},
    {3045, 1920, 1200, 195, "", false, false, false},
}};

}  // namespace

FrmAproposA::FrmAproposA(ViewerIcon viewerIcon)
    : FixedDialog(QRect(2025, 1950, 4305, 2670), Qt::WindowStaysOnTopHint),
      m_viewerIcon(std::move(viewerIcon)) {
    setWindowTitle(tr("About..."));

    picIcon = new QLabel(this);
    picIcon->setGeometry(twipsRect(240, 240, 515, 515));
    picIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picIcon->setAccessibleName(tr("Pictavo icon"));

    for (size_t i = 0; i < lbltxt.size(); ++i) {
        const LabelDesign &design = LabelDesigns[i];
        auto *label = new QLabel(tr(design.caption), this);
        label->setGeometry(twipsRect(design.left, design.top, design.width, design.height));
        QFont face = font();
        face.setBold(design.bold);
        face.setUnderline(design.underline);
        label->setFont(face);
        if (design.rightAligned) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbltxt[i] = label;
    }
    // The three lines above the rule size themselves to their text; the credit wraps, and
    // the window's label fitting gives it its lines without running into the contact line.
    lbltxt[Credit]->setWordWrap(true);
    for (const int line : {Product, Contact}) lbltxt[size_t(line)]->adjustSize();
    // It heads the figures' column and stays empty: nothing to see, and nothing for a screen
    // reader to read after the caption beside it.
    lbltxt[MemoryHeading]->hide();

    Label1 = new QFrame(this);
    Label1->setGeometry(twipsRect(15, 1200, 4290, 45));
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setLineWidth(1);
    Label1->setAutoFillBackground(true);
    Label1->setAccessibleName(tr("Rule"));

    cmdOk = new QPushButton(tr("OK"), this);
    cmdOk->setGeometry(twipsRect(3180, 2220, 1035, 375));
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    Load();
}

void FrmAproposA::Load() {
    // No icon of its own: a blank one keeps the program's icon off the title bar.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    setWindowIcon(QIcon(blank));
    CenterForm(*this);
    const MemoryStatus status = GlobalMemoryStatus();
    showFigure(Total, TotalCaption, status.TotalPhys);
    showFigure(Available, AvailableCaption, status.AvailPhys);
    // Asking for the viewer's icon loads the viewer when it is not loaded yet.
    picIcon->setPixmap(m_viewerIcon().pixmap(32, 32));
}

// A figure the kernel did not give leaves its label empty.
void FrmAproposA::showFigure(int label, int caption, const std::optional<quint64> &bytes) {
    if (!bytes) return;
    QLabel &figure = *lbltxt[size_t(label)];
    figure.setText(kilobyteText(*bytes));
    // Read with its caption, as a sighted user reads the line.
    figure.setAccessibleName(lbltxt[size_t(caption)]->text() + u' ' + figure.text());
}

}  // namespace pictavo
