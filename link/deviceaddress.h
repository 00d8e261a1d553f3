#ifndef DEVICEADDRESS_H
#define DEVICEADDRESS_H

#include <QString>

class QHostAddress;

// The one reading of a device address text, for the link and the network
// dialog alike: exactly four decimal octets 0-255 separated by dots, blanks
// around the whole text ignored. A leading zero changes nothing ("010" is 10);
// the shortened, octal, hexadecimal and single-number forms that the system's
// address parsers also take ("127.1", "0x7f.0.0.1", "2130706433") are refused,
// so that a typed address never reaches another host. Addresses that name no
// single device are refused too: 0.x.x.x ("this host", which reaches this very
// machine), 255.255.255.255 and the multicast range 224.0.0.0-239.255.255.255.
// False, leaving address alone, for any other text.
bool parseDeviceIp(const QString &text, QHostAddress &address);

// Checks the device address texts before a network attempt: the address as
// parseDeviceIp reads it and the port a decimal number in 1-65535. False,
// leaving the outputs alone, otherwise.
bool parseDeviceAddress(const QString &ipText, const QString &portText,
                        QHostAddress &address, quint16 &port);

#endif // DEVICEADDRESS_H
