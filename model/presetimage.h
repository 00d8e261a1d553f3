#ifndef PRESETIMAGE_H
#define PRESETIMAGE_H

// The two byte formats that carry the whole mixer state: the preset image
// (preset files and the bulk upload) and the device's state dump.

#include <QByteArray>
#include <QVector>

constexpr int PresetImageSize = 934;
constexpr int DeviceDumpSize = 968;

// The preset image of the current model, byte for byte.
QByteArray serialiseModel();
// The preset image of the current model with every field bounded to its
// range as a frame would send it (a switch holding 5 is written as on): what
// a saved preset file holds, so that it always passes the load check. The
// model is left as it is.
QByteArray serialiseBoundedModel();

// Write every model field an image / a dump carries. Input of any other size
// changes nothing.
void parsePresetImage(const QByteArray &image);
// The offset of the first byte of a preset image whose field lies outside its
// range (any byte of an image of another size), or -1 when every field is in
// range. The codec itself stores what it is given.
int presetImageFieldOutOfRange(const QByteArray &image);
void parseDeviceDump(const QByteArray &dump);
// The device's state dump of the current model, byte for byte: what the
// mixer answers the dump request with in this state.
QByteArray serialiseDeviceDump();

// Where the state dump holds a model value (a field of a channel record or
// the foot switch; a byte of an effect return's EffectParamBlock): the
// offset of its first byte, once for each time the dump carries it (an
// effect return's main send fills two). Empty when the dump does not carry it.
QVector<int> deviceDumpOffsets(const qint32 *field);
QVector<int> deviceDumpOffsets(const quint8 *effectByte);

#endif // PRESETIMAGE_H
