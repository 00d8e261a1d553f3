#ifndef REPLYFIXTURE_H
#define REPLYFIXTURE_H

// What the reply-dispatcher tests share: a temporary working directory whose
// settings point the link at 127.0.0.1, a modal-box answerer, and the parts of
// the real main window the dispatcher drives, found in its widget tree.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QSettings>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "mainview.h"
#include "mainwindow.h"
#include "selectview.h"

// A working directory of its own whose ./translations/user.ini names
// 127.0.0.1 and the given port; the previous directory comes back on destruction.
class LoopbackWorkDir
{
public:
    explicit LoopbackWorkDir(quint16 port) : previous(QDir::currentPath())
    {
        QDir(dir.path()).mkpath("translations");
        QSettings ini(dir.path() + "/translations/user.ini", QSettings::IniFormat);
        ini.setValue("config/IP", "127.0.0.1");
        ini.setValue("config/PORT", QString::number(port));
        ini.sync();
        QDir::setCurrent(dir.path());
    }
    ~LoopbackWorkDir() { QDir::setCurrent(previous); }
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
    QString previous;
};

// Answers every modal message box (recording its text) and file dialog
// (choosing fileToOpen) from a timer, while the code under test waits in it.
class ModalAnswerer : public QObject
{
public:
    ModalAnswerer()
    {
        connect(&timer, &QTimer::timeout, this, &ModalAnswerer::answer);
        timer.start(20);
    }
    QStringList texts;
    QString fileToOpen;
    std::function<void(QMessageBox *)> beforeClosing;

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            texts << box->text();
            if (beforeClosing)
                beforeClosing(box);
            box->done(QMessageBox::Ok);
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            if (fileToOpen.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(fileToOpen);
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
        }
    }
    QTimer timer;
};

// The dispatcher's targets inside a real main window.
struct WindowParts
{
    explicit WindowParts(MainWindow &w)
        : window(w),
          mainView(w.findChild<MainView *>()),
          selectView(w.findChild<SelectView *>()),
          watchdog(w.findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly)),
          linkIcon(w.statusBar()->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
    {
    }
    bool complete() const { return mainView && selectView && watchdog && linkIcon; }

    // The left and right meter of a page, as the first (0-90) segment shows it.
    static QPair<int, int> meters(QWidget *page)
    {
        return {page->findChild<QProgressBar *>("progressBar_L1")->value(),
                page->findChild<QProgressBar *>("progressBar_R1")->value()};
    }
    // The all-channels page's fader of channel ch (0-8).
    int shownFader(int ch) const
    {
        return selectView->findChild<QSlider *>(QString("horizontalSlider_CH%1").arg(ch + 1))
            ->value();
    }

    MainWindow &window;
    MainView *mainView;
    SelectView *selectView;
    QTimer *watchdog;
    QLabel *linkIcon;
};

#endif // REPLYFIXTURE_H
