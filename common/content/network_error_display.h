// What a download of remote content asks of the screen it runs on when the device has no
// network: that screen's network error dialog. The home screen's manager implements it (at most
// one dialog at a time); RemoteContentOperator finds the implementation among the loaded scenes,
// as the home screen's singleton, so this framework never depends on the home app.
#pragma once

namespace Quillon::Common::Scripts::Content {

class NetworkErrorDisplay {
public:
    virtual ~NetworkErrorDisplay() = default;
    // Shows the screen's network error dialog unless it is already open.
    virtual void DisplayNetworkErrorCanvas() = 0;
};

}  // namespace Quillon::Common::Scripts::Content
