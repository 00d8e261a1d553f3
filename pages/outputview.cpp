#include "outputview.h"

#include "mixermodel.h"

namespace {
// Until the form arrives: the graph only.
const PageKind graphOnlyKind{FirstOutputChannel, MainOutputChannel - 1, OtherChannel::Ignore,
                    outputEqFields, {}, {}, nullptr, {}, false};
}

OutputView::OutputView(Chartview *chart, QWidget *parent)
    : ChannelPage(chart, graphOnlyKind, parent)
{
}
