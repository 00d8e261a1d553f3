#include "eff_view.h"

#include "mixermodel.h"

namespace {
// Until the form arrives: the graph only.
const PageKind graphOnlyKind{FirstEffectChannel, FirstOutputChannel - 1, OtherChannel::Ignore,
                    effectEqFields, {}, {}, nullptr, {}, false};
}

EFF_View::EFF_View(Chartview *chart, QWidget *parent)
    : ChannelPage(chart, graphOnlyKind, parent)
{
    // No wah or distortion type is 255, so the first type chosen after start
    // always differs from the stored one and is sent.
    for (EffectChannelData &fx : effectChannels) {
        fx.params[EffectParamBlock::wahType] = 255;
        fx.params[EffectParamBlock::distType] = 255;
    }
}

void EFF_View::setFxMode()
{
    // The effect engine controls arrive with the page form; they are what a
    // device effect report reloads. The graph and the strip are untouched.
}
