// SPDX-License-Identifier: MIT
// Every window of the program at the platform's default font: no label a user sees is drawn
// over another.
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "app/forms.h"
#include "browser/frmbrowser.h"
#include "dialogs/frmaproposa.h"
#include "dialogs/frmicon.h"
#include "dialogs/frmoption.h"
#include "favourites/frmnewfav.h"
#include "favourites/frmorgfav.h"
#include "support/encoders.h"
#include "support/guitest.h"
#include "support/viewersession.h"
#include "viewer/frmview.h"

using namespace pictavo;
using namespace pictavo::testsupport;

namespace {

QString rectText(const QRect &r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The pairs of visible labels of the window whose places intersect, in the window's pixels.
QStringList overlappingLabels(QWidget &window) {
    QList<const QLabel *> labels;
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->window() == &window && label->isVisibleTo(&window)) labels.append(label);
    const auto place = [&window](const QLabel *label) {
        return QRect(label->mapTo(&window, QPoint(0, 0)), label->size());
    };
    QStringList overlaps;
    for (qsizetype i = 0; i < labels.size(); ++i)
        for (qsizetype j = i + 1; j < labels.size(); ++j)
            if (place(labels[i]).intersects(place(labels[j])))
                overlaps.append(QStringLiteral("\"%1\" %2 and \"%3\" %4")
                                    .arg(labels[i]->text(), rectText(place(labels[i])),
                                         labels[j]->text(), rectText(place(labels[j]))));
    return overlaps;
}

}  // namespace

class TestWindowLabels : public ViewerSessionTest {
    Q_OBJECT

    QTemporaryDir m_dir;

    QWidget &open(const QString &window) {
        if (window == QLatin1String("viewer")) return m_session->view();
        if (window == QLatin1String("organizer")) return forms::OrgFav();
        if (window == QLatin1String("browser")) return forms::Browser();
        if (window == QLatin1String("options")) return forms::Option();
        if (window == QLatin1String("about box")) return forms::AboutBox();
        if (window == QLatin1String("actual-size window")) return forms::Icon();
        FrmNewFav &dialog = forms::NewFav();
        dialog.setDirPath(m_dir.path());
        dialog.setPreview(window.endsWith(QLatin1String("preview")));
        return *dialog.form();
    }

private slots:
    void initTestCase() {
        QVERIFY(writeFile(m_dir.filePath(QStringLiteral("a.ico")), solidIcon(Qt::red)));
    }
    void cleanup() {
        if (forms::optionLoaded()) delete &forms::Option();
        forms::unloadAboutBox();
        delete forms::NewFav().window();
        ViewerSessionTest::cleanup();
    }

    void noLabelsOverlap_data() {
        QTest::addColumn<QString>("window");
        for (const char *window :
             {"viewer", "organizer", "directory dialog", "directory dialog with preview", "browser",
              "options", "about box", "actual-size window"})
            QTest::newRow(window) << QString::fromLatin1(window);
    }
    void noLabelsOverlap() {
        QFETCH(QString, window);
        QWidget &shown = open(window);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        const QStringList overlaps = overlappingLabels(shown);
        QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestWindowLabels)
#include "tst_windowlabels.moc"
