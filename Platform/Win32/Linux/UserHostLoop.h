#pragma once
// The host's own main loop, where it is glib's and the calling thread runs it (GTK and many other
// Linux hosts): a source of ours there pumps the windows every 30 ms, so that their timers and
// events are delivered on the host's UI thread also when the host never calls the editor's idle.
// Hosts with another loop keep driving the windows through the editor's idle alone.

// Adds the source when there is such a loop and it has none yet.
void UserJoinHostLoop();
// Takes it away (before the module can go).
void UserLeaveHostLoop();
