#pragma once

#include <QDialog>

namespace avilo {

// One keyboard command as the keys help shows it.
struct KeyHelp {
    const char* keys;
    const char* what;
};

// The keyboard commands, as the manual's table of keys (docs/manual.md) lists them.
extern const KeyHelp key_help[];
extern const int key_help_count;

// Controls > Keys: the table of keyboard commands and a Close button.
class KeysDialog final : public QDialog {
    Q_OBJECT

public:
    explicit KeysDialog(QWidget* owner);
};

void show_keys_dialog(QWidget* owner);

}  // namespace avilo
