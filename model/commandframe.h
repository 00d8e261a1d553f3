#ifndef COMMANDFRAME_H
#define COMMANDFRAME_H

// The device protocol: every command frame sent to the mixer and the reply
// pattern that acknowledges it is built here, with its values read from the
// mixer model at the moment of the call.

#include <QByteArray>
#include <QtGlobal>

// The first six bytes of every frame.
constexpr int FrameHeaderSize = 6;
constexpr quint8 FrameHeader[FrameHeaderSize] = {0xC5, 0x67, 0x35, 0x31, 0x31, 0x30};

// Parameter kinds passed to makeFrame / makeReplyPattern / replyCode.
namespace ParamType {
enum : int {
    SystemCommand = -1,  // the channel argument is a SystemCommand character
    Mute = 0,
    Pfl = 1,
    Fader = 2,
    EqBand = 3,          // sub = band
    EqBypass = 4,
    InputSwitch = 6,     // input field 34
    CompBlock = 7,       // threshold, ratio, attack, release
    CompOn = 8,
    LpfFreq = 9,
    HpfFreq = 10,
    LpfType = 11,
    HpfType = 13,
    InputGain = 15,
    Delay = 16,          // main output: sub 0 left, other sub right
    Phase = 17,
    Pan = 18,
    Phantom48V = 19,
    HighShelf = 20,
    LowShelf = 21,
    AssignL = 22,        // effect returns: send to main
    AssignR = 23,
    AuxSend = 24,        // sub = AUX 0-3
    AuxPrePost = 25,     // sub = AUX 0-5
    FxSend = 26,         // sub = effect 0-1
    Mf = 27,
    RecordDevice = 28,
    FootSwitch = 30,
    EffectParam = 32,    // sub = effect parameter number, or a program code
    EffectStore = 33,    // sub = user effect memory
    EffectOnOff = 40,    // sub = engine 0-4: wah, distortion, pitch, reverb/delay, modulation
    PlayDevice = 41,
    EffectRecall = 42
};
}

// Command characters of ParamType::SystemCommand (passed as the channel).
namespace SystemCommand {
enum : int {
    Hello = '0',         // argument HelloArg, or ByeArg to say goodbye
    DumpRequest = '1',   // argument DumpArg
    StoreMemory = '3',   // argument: user memory 1-12
    RecallMemory = '4',  // argument: user memory 1-12
    SyncDone = '9',      // argument SyncArg
    CopyChannel = 'A',   // argument: target channel 0-7, or AUX index 0-3 from an AUX
    EqReset = 'C',       // argument: channel 0-15
    BulkUpload = 0xFF    // no argument; carries presetBuffer
};
constexpr int HelloArg = 0x7F;
constexpr int ByeArg = 0x00;
constexpr int DumpArg = 0xFF;
constexpr int SyncArg = 0x7F;
}

// Effect program codes sent as ParamType::EffectParam sub-indices.
constexpr int ReverbProgramCode = 0xF6;
constexpr int ModProgramCode = 0xF7;
// Codes of a user effect memory stored (ParamType::EffectStore) and recalled
// (ParamType::EffectRecall).
constexpr int EffectStoreCode = 0x2B;
constexpr int EffectRecallCode = 0x2A;

// The frame for (type, channel, sub); empty when the combination has nothing
// to send (the link then drops it together with its pattern).
QByteArray makeFrame(int type, int channel, int sub);

// The bytes a device reply must contain to acknowledge makeFrame(type, channel, sub).
QByteArray makeReplyPattern(int channel, int type, int sub);

// The code byte that the frame carries and the device echoes, -1 for none.
int replyCode(int type, int channel, int sub);

// The device's side of a parameter frame or an EQ band frame: the state
// dump `dump` with the values the frame carries written where the dump
// holds them, as the mixer keeps what it is sent. Any other frame, a frame
// whose length or checksum is wrong or whose values the dump does not hold,
// and one whose code two fields share on its channel (the frame cannot tell
// which it sets) leave it as it is.
QByteArray applyFrameToDump(const QByteArray &dump, const QByteArray &frame);

// Frame shapes, used by makeFrame.
QByteArray makeParamFrame(int channel, int code, const QByteArray &value);
QByteArray makeEqFrame(int channel, int band, quint8 q, quint8 gain, quint16 freq);
QByteArray makeShortFrame(int code, int source, int target);
QByteArray makeSystemFrame(int command, int argument);

#endif // COMMANDFRAME_H
