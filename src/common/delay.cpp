// SPDX-License-Identifier: MIT
#include "common/delay.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace pictavo {

bool Delay(double seconds) {
    const qint64 wanted = qint64(seconds * 1000.0 + 0.999);
    QElapsedTimer clock;
    clock.start();
    // A nested loop sleeps until the next event or the deadline instead of spinning.
    while (clock.elapsed() < wanted) {
        QEventLoop loop;
        bool timedOut = false;
        QTimer::singleShot(int(wanted - clock.elapsed()), Qt::PreciseTimer, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        // Only the application's exit ends the loop otherwise; once asked, every loop
        // returns at once until the program's main loop runs again.
        loop.exec();
        if (!timedOut) return false;
    }
    return true;
}

}  // namespace pictavo
