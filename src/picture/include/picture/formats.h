// SPDX-License-Identifier: MIT
// The decoders behind Picture, one entry point per container. Each validates everything
// it reads against the buffer and returns a picture or the reason it refused.
#pragma once

#include "picture/picture.h"

namespace pictavo {

enum class FileFormat { Unknown, Bitmap, PackedDib, Icon, Cursor, Png, Jpeg, Wmf, Emf };

// Decides the format from the first bytes.
FileFormat sniffFormat(const QByteArray &bytes);

Picture::Loaded loadBitmapFile(const QByteArray &bytes);  // "BM" file
Picture::Loaded loadPackedDib(const QByteArray &bytes);   // DIB without file header
Picture::Loaded loadIconFile(const QByteArray &bytes);    // ICO or CUR
Picture::Loaded loadQtImage(const QByteArray &bytes);     // PNG, JPEG through Qt's readers
Picture::Loaded loadWmf(const QByteArray &bytes);
Picture::Loaded loadEmf(const QByteArray &bytes);

}  // namespace pictavo
