#include "window/about_program_box.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <string>
#include <vector>

#include "base/version.h"
#include "game/file_locations.h"
#include "platform/controls_file.h"
#include "platform/xdg_folders.h"
#include "recording/flight_files.h"

namespace avilo {
namespace {

QString shown_path(const std::string& path) {
    return path.empty() ? QString("(no home folder is known)") : QDir::cleanPath(QFile::decodeName(path.c_str()));
}

// The user's own place, which leads the places the program looks in when the user's XDG folder
// is known; empty when it is not, and the list then begins with a place that is not the user's.
std::string users_own(const std::vector<std::string>& places, const std::string& xdg_home) {
    return xdg_home.empty() ? std::string() : places.front();
}

}  // namespace

QString about_program_text() {
    const std::vector<std::string> settings = settings_file_paths();
    const std::vector<std::string> planes = plane_folders();
    QString text = QString("AviloWin %1\n").arg(program_version);
    text += "A flight simulator for a radio-controlled model aeroplane.\n\n";
    text += "Copyright 2026 the authors of AviloWin. The project has not stated a licence yet: "
            "no licence is granted beyond what copyright law allows.\n\n";
    text += "Your settings: " + shown_path(users_own(settings, platform::xdg_config_home())) + "\n";
    text += "Shipped settings: " + shown_path(settings.back()) + "\n";
    text += "Your planes: " + shown_path(users_own(planes, platform::xdg_data_home())) + "\n";
    text += "Shipped planes: " + shown_path(planes.back()) + "\n";
    text += "Recorded flights: " + shown_path(flights_folder()) + "\n";
    text += "Controls file: " + shown_path(platform::controls_file_path());
    return text;
}

void show_about_program_box(QWidget* owner) {
    QMessageBox box(QMessageBox::Information, "About AviloWin", about_program_text(), QMessageBox::Ok, owner);
    box.setObjectName("about_program");
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

}  // namespace avilo
