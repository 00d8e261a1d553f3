#include "mixermodel.h"

// All model memory starts at zero and every text empty; the main window writes
// the start values once the pages exist.
InputChannelData inputChannels[InputRecordCount];
EffectChannelData effectChannels[EffectRecordCount];
OutputChannelData outputChannels[OutputRecordCount];

QString versionText;
QString dateText;
QByteArray presetBuffer;
int currentChannel = 0;
int savedChannel = 0;
int footSwitch = 0;
int playDevice = 0;
int recordDevice = 0;
int currentUserPreset = 0;
QString deviceIp;
QString devicePort;
int copyTargetChannel = -1;
