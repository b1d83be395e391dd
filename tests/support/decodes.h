// SPDX-License-Identifier: MIT
// Records the files read and decoded while it lives, whichever thread decodes them.
#pragma once

#include <QStringList>

namespace pictavo::testsupport {

class DecodeRecorder {
public:
    DecodeRecorder();
    ~DecodeRecorder();
    DecodeRecorder(const DecodeRecorder &) = delete;
    DecodeRecorder &operator=(const DecodeRecorder &) = delete;

    // The file names (without their folders) in the order they were decoded.
    QStringList names() const;
};

}  // namespace pictavo::testsupport
