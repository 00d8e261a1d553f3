#ifndef PLATFORMFONTS_H
#define PLATFORMFONTS_H

// The forms, the about box and the EQ graph name Windows fonts ("SimSun",
// "方正兰亭黑简体"). Maps them onto a CJK font installed here so that the
// Chinese texts render; call once after the application object exists.
void installFontSubstitutions();

#endif // PLATFORMFONTS_H
