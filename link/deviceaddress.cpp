/*
 * Reads a typed address octet by octet into one 32-bit number, then refuses numbers that stand for
 * no single host; the port is read separately. Both parsers write their outputs only after the
 * last check has passed, so a refused text leaves the caller's earlier values in place.
 */
#include "deviceaddress.h"

#include <QHostAddress>
#include <QStringList>

namespace {

const int octetCount = 4;
const uint octetMax = 255;

// Addresses that name no single device: "this host" (connecting to 0.0.0.0
// reaches this very machine), the limited broadcast and the multicast groups.
bool isDeviceHost(quint32 ip)
{
    const quint32 firstOctet = ip >> 24;
    const bool thisHost = firstOctet == 0;
    const bool multicast = firstOctet >= 224 && firstOctet <= 239;
    const bool broadcast = ip == 0xFFFFFFFFu;
    return !thisHost && !multicast && !broadcast;
}

} // namespace

bool parseDeviceIp(const QString &text, QHostAddress &address)
{
    const QStringList octets = text.trimmed().split(QLatin1Char('.'));
    if (octets.size() != octetCount)
        return false;
    quint32 ip = 0;
    for (const QString &octet : octets) {
        if (octet.isEmpty())
            return false;
        uint value = 0;
        for (const QChar c : octet) {
            // ASCII digits only: QChar::isDigit would also take other scripts' digits.
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            // The limit is checked after each digit, so value never passes 2559 (255 * 10 + 9) and
            // cannot wrap, however many digits are typed.
            value = value * 10 + uint(c.unicode() - '0');
            if (value > octetMax)
                return false;
        }
        // The first octet ends in the top byte: octets 10, 0, 0, 2 give 0x0A000002.
        ip = ip << 8 | value;
    }
    if (!isDeviceHost(ip))
        return false;
    address.setAddress(ip);
    return true;
}

bool parseDeviceAddress(const QString &ipText, const QString &portText,
                        QHostAddress &address, quint16 &port)
{
    // A local, so that a good address with a bad port does not reach the caller.
    QHostAddress parsed;
    if (!parseDeviceIp(ipText, parsed))
        return false;
    bool ok = false;
    const uint number = portText.trimmed().toUInt(&ok, 10);
    if (!ok || number < 1 || number > 65535)
        return false;
    address = parsed;
    port = quint16(number);
    return true;
}
