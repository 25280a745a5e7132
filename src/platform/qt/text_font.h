#pragma once

#include <QString>

namespace avilo::platform {

// The family of the face that the scene's texts and the plots' labels are drawn in: Liberation
// Sans, Arial's metric-compatible face, taken from the very file that Debian's fonts-liberation
// installs, so that the pictures are the same pixels on every machine with that package, whatever
// other faces the font configuration would offer for the name. Without that file, "Arial" as the
// font configuration finds it. Needs the application object.
QString text_font_family();

}  // namespace avilo::platform
