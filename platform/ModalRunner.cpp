#include "ModalRunner.h"

#include <QDialog>

namespace bresk {

namespace {
ModalRunner& Runner() {
    static ModalRunner runner;
    return runner;
}
}  // namespace

int RunModal(QDialog& dialog) {
    if (Runner()) return Runner()(dialog);
    return dialog.exec();
}

ModalRunner SetModalRunner(ModalRunner runner) {
    ModalRunner old = std::move(Runner());
    Runner() = std::move(runner);
    return old;
}

}  // namespace bresk
