#ifndef PRESETIMAGE_H
#define PRESETIMAGE_H

// The two byte formats that carry the whole mixer state: the preset image
// (preset files and the bulk upload) and the device's state dump.

#include <QByteArray>

constexpr int PresetImageSize = 934;
constexpr int DeviceDumpSize = 968;

// The preset image of the current model.
QByteArray serialiseModel();

// Write every model field an image / a dump carries. Input of any other size
// changes nothing.
void parsePresetImage(const QByteArray &image);
// The offset of the first byte of a preset image whose field lies outside its
// range (any byte of an image of another size), or -1 when every field is in
// range. The codec itself stores what it is given.
int presetImageFieldOutOfRange(const QByteArray &image);
void parseDeviceDump(const QByteArray &dump);

#endif // PRESETIMAGE_H
