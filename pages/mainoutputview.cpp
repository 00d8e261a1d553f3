#include "mainoutputview.h"

#include "mixermodel.h"

namespace {
// Until the form arrives: the graph only.
const PageKind graphOnlyKind{MainOutputChannel, MainOutputChannel, OtherChannel::Ignore,
                    outputEqFields, {}, {}, nullptr, {}, false};
}

MainOutputView::MainOutputView(Chartview *chart, QWidget *parent)
    : ChannelPage(chart, graphOnlyKind, parent)
{
}
