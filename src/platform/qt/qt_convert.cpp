#include "platform/qt/qt_convert.h"

#include <QStringList>

#include "codec/text_codec.h"

namespace kv::platform::qt {

QString toQString(const Bytes& cp1251) { return QString::fromStdString(codec::cp1251ToUtf8(cp1251)); }

Bytes fromQString(const QString& text) { return codec::utf8ToCp1251(text.toStdString()); }

QColor toQColor(Color color) { return QColor::fromRgb(toArgb(color)); }

QFont toQFont(const Font& font, int pixelHeight) {
    QFont f;
    if (font.face == "MS Sans Serif") {
        // Liberation Sans (fonts-liberation2) comes closest in width to the
        // original bitmap face; DejaVu Sans (fonts-dejavu-core) is wider but
        // always there.
        f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    } else {
        f.setFamilies({toQString(font.face), QStringLiteral("DejaVu Sans")});
    }
    f.setStyleHint(QFont::SansSerif);
    // Heights in pixels, so that the layout does not depend on the screen's dots per inch.
    f.setPixelSize(pixelHeight > 0 ? pixelHeight : 1);
    f.setBold((font.style & Bold) != 0);
    f.setItalic((font.style & Italic) != 0);
    f.setUnderline((font.style & Underline) != 0);
    f.setStrikeOut((font.style & StrikeOut) != 0);
    return f;
}

}  // namespace kv::platform::qt
