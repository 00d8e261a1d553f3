#ifndef CH340PORTS_H
#define CH340PORTS_H

#include <QList>
#include <QString>
#include <functional>

// What the link needs to know of one serial port of the system.
struct SerialPortEntry
{
    QString portName;          // handed to QSerialPort::setPortName (a name or a device path)
    QString description;
    bool hasVendorId = false;
    quint16 vendorId = 0;
    bool hasProductId = false;
    quint16 productId = 0;
};

// USB identifiers of the CH340 bridge; on Linux its description often reads
// "USB2.0-Serial", so the identifiers count as well as the description.
constexpr quint16 ch340VendorId = 0x1A86;
constexpr quint16 ch340ProductId = 0x7523;

// True for the mixer's USB bridge: the description contains "CH340"
// (case-sensitive) or the port carries the bridge's vendor and product ids.
bool isCh340Port(const SerialPortEntry &port);

// The serial ports of the system, in the order the system lists them.
QList<SerialPortEntry> systemSerialPorts();

using SerialPortSource = std::function<QList<SerialPortEntry>()>;

// Test seam: replaces where the link takes its port list from (for example a
// pseudo-terminal standing in for the bridge, or no port at all). An empty
// function restores the system list. Set it before the link starts an attempt.
void setSerialPortSource(const SerialPortSource &source);

// The names of the bridge ports, from the current source, in its order.
QStringList ch340PortNames();

#endif // CH340PORTS_H
