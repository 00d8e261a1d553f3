/*
 * Filters a port list, taken from the system or from a replaceable function shared process-wide,
 * down to the bridge's port names; no lock guards that function, so set it before another thread
 * lists ports.
 */
#include "ch340ports.h"

#include <QSerialPortInfo>
#include <QStringList>

namespace {
SerialPortSource &portSource()
{
    // Built empty on first use, which selects the system list until a source is set.
    static SerialPortSource source;
    return source;
}
}

bool isCh340Port(const SerialPortEntry &port)
{
    if (port.description.contains(QLatin1String("CH340")))
        return true;
    // Both ids must be present and match: vendor 0x1A86 with another product fails here.
    return port.hasVendorId && port.vendorId == ch340VendorId
        && port.hasProductId && port.productId == ch340ProductId;
}

QList<SerialPortEntry> systemSerialPorts()
{
    QList<SerialPortEntry> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        SerialPortEntry entry;
        entry.portName = info.portName();
        entry.description = info.description();
        entry.hasVendorId = info.hasVendorIdentifier();
        entry.vendorId = info.vendorIdentifier();
        entry.hasProductId = info.hasProductIdentifier();
        entry.productId = info.productIdentifier();
        ports.append(entry);
    }
    return ports;
}

void setSerialPortSource(const SerialPortSource &source)
{
    portSource() = source;
}

QStringList ch340PortNames()
{
    // The source is tested before it is run, since calling an empty std::function throws.
    const QList<SerialPortEntry> ports = portSource() ? portSource()() : systemSerialPorts();
    QStringList names;
    for (const SerialPortEntry &port : ports) {
        if (isCh340Port(port))
            names.append(port.portName);
    }
    return names;
}
