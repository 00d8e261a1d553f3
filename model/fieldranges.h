#ifndef FIELDRANGES_H
#define FIELDRANGES_H

// The range of every model field, kept once for all the places that check
// values: a preset file is refused when one of its fields lies outside its
// range, and the labels, command frames and saved preset files show and carry
// bounded values. The model itself keeps whatever the device or a file put
// there, so a dump and a preset read back byte for byte.

#include <QtGlobal>

struct FieldRange
{
    qint32 min;
    qint32 max;
    // A switch (0/127) or flag (0/1): min is off and max is on, and any other
    // non-zero byte reads as on, as the pages show it.
    bool twoValued = false;
    // A value outside the range that still stands for "not chosen yet"
    // (the effect types before the first report); -1 for none.
    qint32 unset = -1;

    // Whether v is a value of the field: what a preset file may hold.
    bool contains(qint32 v) const
    {
        if (twoValued)
            return v >= min && v <= 0xFF;
        return (v >= min && v <= max) || isUnset(v);
    }
    // The value a frame sends and a saved file holds: the nearest value in
    // the range; a two-valued field is off or on (any non-zero value), and
    // "not chosen yet" stays so. contains(bound(v)) holds for every v.
    qint32 bound(qint32 v) const
    {
        if (twoValued)
            return v != min ? max : min;
        return isUnset(v) ? v : qBound(min, v, max);
    }

private:
    bool isUnset(qint32 v) const { return unset >= 0 && v == unset; }
};

// Ranges by record kind: field index of InputChannelData, EffectChannelData or
// OutputChannelData, or byte number (192-235) of an EffectParamBlock.
const FieldRange &inputFieldRange(int field);
const FieldRange &effectFieldRange(int field);
const FieldRange &outputFieldRange(int field);
const FieldRange &effectByteRange(int byteNo);

// The foot switch assignment: 0 none yet, 1 Fx1, 2 Fx2, 3 Fx1+Fx2.
const FieldRange &footSwitchRange();

// The range of field `field` of the record of channel 0-15.
const FieldRange &channelFieldRange(int channel, int field);
// That field's value, bounded to its range: what a label shows.
qint32 boundedField(int channel, int field);

#endif // FIELDRANGES_H
