#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>

namespace {
// Polls a file dialog may take to hold the queued path before it is accepted
// anyway, and the test sees what it returned.
constexpr int maxFileTries = 250;
} // namespace

ModalAnswerer::ModalAnswerer(QObject *parent)
    : QObject(parent)
{
    connect(&timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    timer.start(20);
}

void ModalAnswerer::clear()
{
    texts.clear();
    titles.clear();
    fileDialogDirectories.clear();
    filePaths.clear();
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        answerBox(box);
        return;
    }
    if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
        answerFileDialog(dialog);
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        if (dialogHandler)
            dialogHandler(dialog);
        if (dialog->isVisible())
            dialog->reject();
    }
}

// The dialog gets the queued path and is accepted only once it holds that
// path: while its name field has the keyboard focus (the dialog became the
// active window), selecting a file leaves the field as it is, and the dialog
// would hand the program its folder or nothing at all.
void ModalAnswerer::answerFileDialog(QFileDialog *dialog)
{
    if (!dialog->property("seen").toBool()) {
        dialog->setProperty("seen", true);
        fileDialogDirectories << dialog->directory().absolutePath();
        if (dialogHandler)
            dialogHandler(dialog);
    }
    const QString path = filePaths.value(0);
    if (path.isEmpty()) {
        if (!filePaths.isEmpty())
            filePaths.removeFirst();
        dialog->reject();
        return;
    }
    if (QWidget *focus = dialog->focusWidget())
        focus->clearFocus();
    dialog->selectFile(path);
    const int tries = dialog->property("tries").toInt() + 1;
    dialog->setProperty("tries", tries);
    if (dialog->selectedFiles() != QStringList{chosenPath(dialog, path)}) {
        if (tries < maxFileTries)
            return;   // again at the next poll
        qWarning() << "file dialog never held" << path << "but" << dialog->selectedFiles();
    }
    filePaths.removeFirst();
    // As if confirmed, without the dialog's own checks on the path.
    static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
}

// What the dialog returns for a path typed into it: a save dialog adds its
// default suffix to a name without one.
QString ModalAnswerer::chosenPath(const QFileDialog *dialog, const QString &path)
{
    const bool addsSuffix = dialog->acceptMode() == QFileDialog::AcceptSave
        && !dialog->defaultSuffix().isEmpty() && QFileInfo(path).suffix().isEmpty();
    return addsSuffix ? path + QLatin1Char('.') + dialog->defaultSuffix() : path;
}

void ModalAnswerer::answerBox(QMessageBox *box)
{
    // A handler may run events while the box is open: answer it only once.
    if (box->property("answered").toBool())
        return;
    box->setProperty("answered", true);
    texts << box->text();
    titles << box->windowTitle();
    if (boxHandler)
        boxHandler(box);
    QAbstractButton *button = box->button(QMessageBox::Yes)
            ? box->button(questionAnswer) : box->buttons().value(0);
    if (button)
        button->click();
}
