#ifndef BOXWATCHER_H
#define BOXWATCHER_H

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class QFileDialog;

// Answers the modal boxes and file dialogs a test provokes, from a timer that
// runs inside their event loops: message boxes are recorded and answered with
// the button of their kind (questions get questionAnswer), file dialogs get
// the next queued path (an empty one cancels) after dialogHandler has seen
// them, and any other modal dialog is handed to dialogHandler, then rejected.
class BoxWatcher : public QObject
{
    Q_OBJECT
public:
    explicit BoxWatcher(QObject *parent = nullptr);

    QStringList texts;                  // every message box text, in order
    QStringList titles;                 // their window titles
    QStringList fileDialogDirectories;  // start folder of every file dialog
    QMessageBox::StandardButton questionAnswer = QMessageBox::No;
    QStringList filePaths;              // answers for the next file dialogs
    std::function<void(QDialog *)> dialogHandler;

    void clear();

private:
    void poll();
    QTimer timer;
};

#endif // BOXWATCHER_H
