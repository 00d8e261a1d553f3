/*
 * Registers one installed CJK family as Qt's substitute for two Windows font names, and adds no
 * substitution when none of the candidates is installed.
 */
#include "platformfonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

void installFontSubstitutions()
{
    // The first CJK family this machine has, from the packages the scripts install.
    static const QStringList cjkFamilies = {
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("Noto Sans SC"), QStringLiteral("AR PL UMing CN")
    };
    const QStringList installed = QFontDatabase().families();
    for (const QString &family : cjkFamilies) {
        if (installed.contains(family)) {
            QFont::insertSubstitution(QStringLiteral("SimSun"), family);
            QFont::insertSubstitution(QStringLiteral("方正兰亭黑简体"), family);
            // Stopping here makes list order the preference: if only the two Noto families are
            // installed, Noto Sans CJK SC alone is registered.
            return;
        }
    }
}
