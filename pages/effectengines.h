#ifndef EFFECTENGINES_H
#define EFFECTENGINES_H

// The engine side of the effect-return page: the five effect engines of the
// return on screen (auto wah, distortion, pitch shift, reverb/delay,
// modulation) with their switches, parameter sliders, type choices and
// programs, and the twenty user effect memories. The controls are tables in
// effectengines.cpp; this class binds the form's widgets by object name and
// walks the tables. Every command leaves through CommunicationWrite.

#include <QByteArray>
#include <QObject>
#include <QVector>

class QAbstractButton;
class QAbstractSlider;
class QButtonGroup;
class QComboBox;
class QLabel;
class QSignalMapper;
class QTabWidget;
class QToolButton;
struct EffectChannelData;

// The engines in the order of their switch ids 0-4.
enum class Engine { Wah, Distortion, Pitch, ReverbDelay, Modulation };
constexpr int EngineCount = 5;

enum class TypeChoice { Distortion, WahFilter };
enum class Program { ReverbDelay, Modulation };

struct EffectParamRow;
struct TypeChoiceTable;
struct ProgramTable;

class EffectEngines : public QObject
{
    Q_OBJECT

public:
    // form: the page whose form holds the effect widgets. channel and updating
    // are the page's held return (9 or 10) and its flag, read at every use.
    EffectEngines(QWidget *form, const int &channel, const bool &updating);

    // The sources the page connects to its slots.
    QSignalMapper *paramMapper(Engine engine) const { return mappers[int(engine)]; }
    QButtonGroup *switchGroup() const { return switches; }
    QButtonGroup *typeGroup(TypeChoice choice) const { return types[int(choice)].group; }
    QSignalMapper *storeMapper() const { return memoryMapper; }

    // Shows every engine control from the held record. Sends nothing as long
    // as the page's updating flag is false.
    void load();
    // A parameter slider moved (mapper id of its engine).
    void paramMoved(Engine engine, int id);
    // An engine switch clicked (0-4).
    void switchClicked(int id);
    // A type radio clicked; sent only when it differs from the stored type.
    void typeChosen(TypeChoice choice, int index);
    // A program chosen in its combo box.
    void programChosen(Program program, int index);
    // A user effect memory chosen for recall (item index 0-19).
    void memoryChosen(int index);
    // The store menu's entry for memory 1-20.
    void storeChosen(int memory);
    // The switch captions in the language now installed.
    void retranslate();

signals:
    void CommunicationWrite(QByteArray pattern, QByteArray frame);

private:
    struct BoundParam { const EffectParamRow *row; QAbstractSlider *slider; QLabel *label; };
    struct BoundType { const TypeChoiceTable *table; QButtonGroup *group; };
    struct BoundProgram { const ProgramTable *table; QComboBox *combo; };

    EffectChannelData &record() const;
    void send(int paramType, int sub);
    void showSwitches();
    void showType(const BoundType &type);
    void showProgramSliders(Program program);
    void buildStoreMenu(QToolButton *button, QWidget *form);

    const int &channel;
    const bool &updating;
    QVector<BoundParam> params;
    QSignalMapper *mappers[EngineCount];
    QButtonGroup *switches;
    QAbstractButton *switchButtons[EngineCount];
    BoundType types[2];
    BoundProgram programs[2];
    QComboBox *memories;
    QSignalMapper *memoryMapper;
    QTabWidget *tabs;
};

#endif // EFFECTENGINES_H
