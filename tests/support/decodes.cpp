// SPDX-License-Identifier: MIT
#include "decodes.h"

#include <QFileInfo>
#include <QMutex>

#include "picture/picture.h"

namespace pictavo::testsupport {

namespace {
struct State {
    DecodeObserver previous = nullptr;
    mutable QMutex mutex;
    QStringList names;
};
State *state = nullptr;

void record(const QString &path) {
    const QMutexLocker locker(&state->mutex);
    state->names.append(QFileInfo(path).fileName());
}
}  // namespace

DecodeRecorder::DecodeRecorder() {
    Q_ASSERT(!state);
    state = new State;
    state->previous = setDecodeObserver(record);
}

DecodeRecorder::~DecodeRecorder() {
    setDecodeObserver(state->previous);
    delete state;
    state = nullptr;
}

QStringList DecodeRecorder::names() const {
    const QMutexLocker locker(&state->mutex);
    return state->names;
}

}  // namespace pictavo::testsupport
