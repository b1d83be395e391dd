// SPDX-License-Identifier: MIT
// The icon and cursor container on arbitrary bytes, painted at several sizes so the image
// choice, scaling and AND-then-XOR drawing all run.
#include <QByteArray>

#include "fuzzpaint.h"
#include "picture/formats.h"

using namespace pictavo;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz::setUpLimits();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::paintEveryWay(loadIconFile(bytes).picture);
    return 0;
}
