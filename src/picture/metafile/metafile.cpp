// SPDX-License-Identifier: MIT
#include "../formats.h"

namespace pictavo {

Picture::Loaded loadWmf(const QByteArray &) { return {{}, LoadError::Unsupported}; }
Picture::Loaded loadEmf(const QByteArray &) { return {{}, LoadError::Unsupported}; }

}  // namespace pictavo
