#pragma once
// Conversions between the scheme's values and Qt's: Windows-1251 text,
// 0x00BBGGRR colours and fonts.

#include <QColor>
#include <QFont>
#include <QString>

#include "platform/services.h"

namespace kv::platform::qt {

QString toQString(const Bytes& cp1251);
Bytes fromQString(const QString& text);

QColor toQColor(Color color);

// The font at `pixelHeight` pixels of character height. "MS Sans Serif" does
// not exist here: a sans-serif face of similar width with Cyrillic stands in.
QFont toQFont(const Font& font, int pixelHeight);
inline QFont toQFont(const Font& font) { return toQFont(font, fontPixelHeight(font.points)); }

}  // namespace kv::platform::qt
