#pragma once

#include <QWidget>
#include <functional>

namespace avilo::testing {

// Runs check inside the modal loop that start opens (a dialog's exec), once the loop is up.
// check must close the dialog; if it does not, the dialog is closed after the wait anyway and
// the test fails.
void inside_modal_loop(const std::function<void(QWidget* modal)>& check, const std::function<void()>& start);

}  // namespace avilo::testing
