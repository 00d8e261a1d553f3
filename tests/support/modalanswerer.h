#ifndef MODALANSWERER_H
#define MODALANSWERER_H

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class QDialog;
class QFileDialog;

// Answers the modal boxes and dialogs a test provokes, from a timer that runs
// inside their event loops while the code under test waits in them.
// - Message boxes: text and title are recorded, boxHandler sees the box while
//   it is still open, then it is answered once with the button of its kind
//   (questions get questionAnswer, other boxes their first button).
// - File dialogs: the start folder is recorded, dialogHandler sees the dialog,
//   then it gets the next queued path (none or an empty one cancels), and is
//   accepted once it holds exactly that path.
// - Any other modal dialog goes to dialogHandler and is rejected if still open.
class ModalAnswerer : public QObject
{
    Q_OBJECT
public:
    explicit ModalAnswerer(QObject *parent = nullptr);

    QStringList texts;                  // every message box text, in order
    QStringList titles;                 // their window titles
    QStringList fileDialogDirectories;  // start folder of every file dialog
    QMessageBox::StandardButton questionAnswer = QMessageBox::No;
    QStringList filePaths;              // answers for the next file dialogs
    std::function<void(QMessageBox *)> boxHandler;
    std::function<void(QDialog *)> dialogHandler;

    // Forgets what was recorded and the queued paths.
    void clear();

private:
    void poll();
    void answerBox(QMessageBox *box);
    void answerFileDialog(QFileDialog *dialog);
    static QString chosenPath(const QFileDialog *dialog, const QString &path);

    QTimer timer;
};

#endif // MODALANSWERER_H
