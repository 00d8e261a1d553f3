#ifndef LANGUAGE_H
#define LANGUAGE_H

#include <QString>

// Language indices of the settings file: 0 Chinese, 1 English; any other
// index means no translation.
enum LanguageIndex { ChineseLanguage = 0, EnglishLanguage = 1 };

// The index stored under "language"; empty or not a decimal number gives 0.
int storedLanguageIndex();

// The compiled translation of an index, empty for an index without one.
QString translationFile(int languageIndex);

#endif // LANGUAGE_H
