#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>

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
        fileDialogDirectories << dialog->directory().absolutePath();
        if (dialogHandler)
            dialogHandler(dialog);
        const QString path = filePaths.isEmpty() ? QString() : filePaths.takeFirst();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // As if confirmed, without the dialog's own checks on the path.
        static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        if (dialogHandler)
            dialogHandler(dialog);
        if (dialog->isVisible())
            dialog->reject();
    }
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
