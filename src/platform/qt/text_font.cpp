#include "platform/qt/text_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace avilo::platform {

namespace {

constexpr const char* font_file = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

}  // namespace

QString text_font_family() {
    // Qt registers an application font after the system's, and a face of the same family, maker
    // and style registered later takes the earlier one's place: the name then means this file.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(font_file));
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QStringLiteral("Arial") : families.front();
    }();
    return family;
}

}  // namespace avilo::platform
