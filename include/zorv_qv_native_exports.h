/* The ZORV_ functions of libzorv_qv_native.so. Include zorv_qv_native.h
   rather than this header. The library exports exactly the functions
   declared here.

   Results. Every function but ZORV_GetSettingDisplayNamePathSeparator
   returns a ZORV_ResultCode; each comment names the codes that call gives.
   Beyond them, any call may give ZORV_ResultCode_AllocationError when memory
   runs out inside it and ZORV_ResultCode_Fail for an unexpected error (both
   logged at Error): no exception ever leaves the library.

   Device calls. A function whose first parameter is hDevice takes the handle
   of an open device (ZORV_Open) or of one of its channels (ZORV_GetChannel).
   Unless its comment says otherwise, it gives, in this order of checks:
   - ZORV_ResultCode_InvalidArgument for a NULL required pointer;
   - ZORV_ResultCode_StartRequired while the library is not started;
   - ZORV_ResultCode_InvalidHandle for a handle no open device or channel
     has;
   - ZORV_ResultCode_FunctionNotSupported when the device or channel lacks
     the feature the call needs;
   - ZORV_ResultCode_InternalError when its product holds no feature object
     behind it (a library fault).
   The comments call these "the handle codes". The device stays alive until
   the call returns, even when another thread closes its handle meanwhile.
   Calls that send to a controller also give the data stream's failures
   (ZORV_ResultCode_TransportError, ZORV_ResultCode_TransportClosed) and
   ZORV_ResultCode_NotInitialized while the device has not yet bound the
   feature to its controller. While the data stream is down or recovering
   (a cable unplugged, a connection lost, until it reopens), a call that
   sends, with or without data, gives ZORV_ResultCode_TransportError or
   ZORV_ResultCode_TransportClosed, never ZORV_ResultCode_InternalError.

   Waits. A call that waits for a controller takes int64_t milliseconds:
   ZORV_NoWait (0) does not wait, ZORV_InfiniteWait (-1) waits without limit,
   and a positive value is a limit after which the call gives
   ZORV_ResultCode_Timeout (what was sent is not taken back); a limit too
   long for the clock waits without limit. Other negative values are not
   meaningful: they wait for nothing that has not already arrived. Every
   int64_t value is safe to pass. Limited or not, a wait for the controller
   also ends, with ZORV_ResultCode_TransportClosed, as soon as no answer can
   come: the device is closed (its last handle, on any thread; for a rack's
   bay, the bay's last handle, also while the rack stays open) or shut down
   (for every device, as soon as ZORV_Shutdown begins), its data stream fails (a cable unplugged, a connection
   lost) or its simulation is removed. The comments below name the other
   events that end a call's wait. A waiting call made in any callback is
   answered as the same call made on any other thread is, for a device on
   any data stream, the callback's own stream included, within its wait:
   no thread reads a stream while it runs a callback (unless the system
   refuses the library a thread: see the README). The callbacks a
   stream raises (its packets, its received notifications, its opens,
   errors and silences) run on a thread of that stream's own, one at a time
   and in the order raised (those a simulated controller raises by itself,
   such as the end of a move, on such a thread that the simulations share).
   Those that a device's automatic status polling raises (the
   packets-transceived callbacks of the polls it sends, and all that a
   simulated controller's answer to them raises) run in the same way on a
   thread of that polling's own, which goes on polling meanwhile. While a callback runs there, the stream
   goes on being read, so the replies its calls wait for come, and holds
   back what it raises behind it, to follow in order once it returns: up to
   4 MiB (some 50,000 received statuses with every kind of callback
   registered, more with fewer); past that, packet and
   packets-transceived callbacks and the controller's notifications are
   left out and counted in a Warning beginning "Callbacks fell behind:"
   (see the README); the stream's own notifications (77 to 80) never are.

   Callbacks nest at most two deep on a thread: a callback's own call may
   call, before it waits or at its end, the callbacks raised on its thread
   so far (its sent packets', say), but a callback raised on a thread while
   such a nested callback runs there is held back and called on that thread
   once the nested callback has returned, in the order raised; none is
   lost.

   Threads. Every call but ZORV_Startup and ZORV_Shutdown may run on any
   thread at any time, also several at once and from callbacks. ZORV_Startup
   and ZORV_Shutdown must not run at the same time as any other call; a call
   that overlaps them all the same either completes or returns
   ZORV_ResultCode_StartRequired having done nothing, and ZORV_Shutdown
   returns once the calls under way have ended (their waits for a device,
   those of callbacks included, end with ZORV_ResultCode_TransportClosed as
   soon as it begins; a call for a device made after it began, in a
   callback too, returns ZORV_ResultCode_StartRequired having done
   nothing).

   Child processes. A child made by fork() while the library is started in
   the parent shares the parent's connections and ports but has none of its
   threads, so the library there stays the parent's: the child may exec,
   exit (exit(), returning from main) or _exit, all of which end promptly,
   and ZORV_Shutdown, which returns ZORV_ResultCode_Success at once having
   done nothing. Nothing is sent on the parent's connections, and the
   parent's ports keep their settings and locks. In such a child
   ZORV_Startup gives ZORV_ResultCode_Fail, and every other call does
   nothing and gives what it gives while the library is not started
   (ZORV_ResultCode_StartRequired once its arguments pass), except that
   ZORV_UnregisterLoggingHandler gives ZORV_ResultCode_StartRequired too. A
   program the child execs may use the library as any process does, and so
   may a child made while the library is not started.

   Logging. Every call but ZORV_GetApiVersion, ZORV_Startup and
   ZORV_UpdateSystemSettings writes a call line (category "Native API", level
   Information) before it checks its arguments; nothing is logged while the
   library is not started.

   Text results. Calls that return a text take (pBuffer, bufferLength,
   pResultLength): pResultLength is required and receives the text's length
   without its terminating zero whenever the text could be made, also when
   the buffer is too short; pBuffer may be NULL to ask for the length alone;
   a buffer shorter than the length plus one gives
   ZORV_ResultCode_InvalidArgument and is left as it was; otherwise the text
   and its zero are copied. */
#ifndef ZORV_QV_NATIVE_EXPORTS_H
#define ZORV_QV_NATIVE_EXPORTS_H

#include "zorv_qv_native_base.h"
#include "zorv_qv_native_drive.h"
#include "zorv_qv_native_inertial.h"
#include "zorv_qv_native_io.h"
#include "zorv_qv_native_motion.h"
#include "zorv_qv_native_piezo.h"
#include "zorv_qv_native_tracking.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Start-up, shutdown and version ---- */

/* Fills the caller's record with the library's version. Works whether the
   library is started or not, never blocks and is never logged.
   ZORV_ResultCode_InvalidArgument for NULL (nothing written). */
ZORV_API ZORV_ResultCode ZORV_GetApiVersion(ZORV_ApiVersion* pApiVersion);

/* Starts the library with an optional settings text (a JSON object, or
   name=value lines) and logs the version. Settings live for the process,
   not for one start: a start applies its text (NULL: the previous start's
   text again, none at the first start) over the settings in force, so a
   setting that an earlier start or ZORV_UpdateSystemSettings named keeps
   that value unless this text names it; only settings never named hold
   their defaults. A value that its setting does not take (a number setting
   takes a whole number in the range the README gives) is passed over, the
   setting keeping its value, with a Warning naming the setting and quoting
   the value. Blocks
   while the services start; must not overlap any other call (see Threads
   above), nor be called from a callback: in any callback it does nothing
   and gives ZORV_ResultCode_Fail. ZORV_ResultCode_AlreadyStarted (the
   running library is kept); ZORV_ResultCode_AllocationError when the
   library's objects cannot be made; ZORV_ResultCode_Fail when the start
   fails. */
ZORV_API ZORV_ResultCode ZORV_Startup(const char* pSettings);

/* Applies a settings text, in the form ZORV_Startup takes, over the running
   library's settings. Does not block and is not logged.
   ZORV_ResultCode_InvalidArgument for NULL, for a text that is neither a
   JSON object nor name=value lines, for an unknown setting, or for a value
   its setting does not take (that setting keeps its value; the text's other
   settings still apply); ZORV_ResultCode_StartRequired while not started. */
ZORV_API ZORV_ResultCode ZORV_UpdateSystemSettings(const char* pSettings);

/* Closes every open device, ending its callbacks as ZORV_Close does, and
   stops the library. First it ends the wait of every call waiting for a
   device, on any thread and in any callback (each returns
   ZORV_ResultCode_TransportClosed at once; a call for a device made after
   it began, in a callback too, does nothing and returns
   ZORV_ResultCode_StartRequired, see Threads above), so that a
   callback waiting for one device, even without limit, never holds up the
   close of another; then it blocks until the devices are shut down and
   every call under way has returned, and until every thread of the library
   has ended, connections closed earlier included: no library code runs
   once it has returned. So a callback call under way on a library thread,
   of every kind (packet, packets transceived, notification, logging,
   device list), delays the return until it returns, however long it
   blocks on anything but a device (a lock of the application's, a sleep);
   only one that is itself waiting, directly or through others, for the
   shutting-down thread (see ZORV_Close) is not waited for. A callback that
   blocks on what the shutting-down thread holds (a lock taken around the
   shutdown) therefore keeps it from returning. Device-list callbacks
   end with it too;
   logging callbacks do not: each stays registered and is called again
   after the next ZORV_Startup in the same process, until
   ZORV_UnregisterLoggingHandler removes it, which it also does after the
   shutdown: unregister a logging callback before freeing what it uses.
   None is called between the return and the next ZORV_Startup: no call
   of them begins on the lines still waiting for them once the shutdown has
   handed them over for a second (a call under way then is waited for, as
   above), and those left are counted in a last "Log outputs fell behind:"
   Warning that they get before the return (see the README).
   Must not overlap other calls (see Threads above), nor be called from a
   callback: in any callback (packet, packets transceived, notification,
   logging, device list) it does nothing and gives ZORV_ResultCode_Fail.
   ZORV_ResultCode_Success, also when the library is not started. Unloading
   the library without calling it (returning from main, or exit() on any
   thread, a callback's included) shuts down as well, waiting for the same
   callbacks, and ends the calls waiting on other threads in the same way;
   an exit() made in a callback is not waited for, nor are the calls
   waiting for it (a close of its device, an unregistration, a removal of
   its simulation, a shutdown on another thread), so the process ends
   whatever other threads are doing. The unload then gives the calls still
   under way on other threads half a second to return. In a
   child made by fork() while the library is started, returns at once and
   leaves the parent's devices alone (see Child processes above). */
ZORV_API ZORV_ResultCode ZORV_Shutdown(void);

/* ---- Device list, open, close, channels and device information ---- */

/* Writes the number of devices in the device list, after a discovery pass
   over the configured connections (blocks for the pass, or for one already
   running). ZORV_ResultCode_InvalidArgument for NULL;
   ZORV_ResultCode_StartRequired while not started. */
ZORV_API ZORV_ResultCode ZORV_GetDeviceListItemCount(uint16_t* pCount);

/* Copies up to numberOfItems records of the device list, from
   sourceStartIndex on, to the caller's array (525 bytes apart) and writes
   how many were copied; a start past the end copies none. Runs no discovery
   and does not block. ZORV_ResultCode_InvalidArgument for a NULL pointer
   (also when numberOfItems is 0); ZORV_ResultCode_StartRequired while not
   started. */
ZORV_API ZORV_ResultCode ZORV_GetDeviceListItems(uint16_t sourceStartIndex, uint16_t numberOfItems,
                                                 ZORV_DeviceInfo* pDestination, uint16_t* pNumberOfItemsCopied);

/* Opens the device named by pDevice (its serial number, optionally followed
   by "-" and a logical channel number: a rack's bay, by its bay number)
   and writes its handle, or 0 when the open fails. A device not yet
   listed is looked for by a discovery pass (on pTransport when it is given,
   else on the connections of the "deviceDiscovery.connections" setting); a
   device already open gets one more handle; NULL or empty pDevice opens
   pTransport as an anonymous device. A listed device opens on the transport
   it was listed on, whatever pTransport names; when that transport cannot
   be opened (a busy port, a TCP host away), the discovery pass runs as for
   a device not yet listed (it may list the device a second time, on
   pTransport) and the open is tried again on the transport listed first.
   A serial port whose device node no longer exists (an adapter unplugged,
   perhaps plugged back in under another name) is not kept: every
   discovery pass, this one included, removes the devices listed on it from
   the device list (reported once to the device-list handlers) unless one
   of them is open, so such a device is looked for again as one not yet
   listed. A handle only ever drives the controller it was opened for: the
   open asks the controller on the listed transport for its hardware
   information first (a rack's bay: the bay, at its bay address) and
   compares the serial number it reports with the listed one. When another
   controller answers there (adapters plugged back in the other order, a
   host's address given to another controller), the device sends it
   nothing more (a rack's bay: nor do the rack and its other bays), an
   Error line names both serial numbers and the transport, the listing is
   dropped (reported once to the device-list handlers), a discovery pass
   runs over that transport, the "deviceDiscovery.connections" and
   pTransport, and the device opens where it now answers (or the open gives
   ZORV_ResultCode_DeviceNotFound). That pass probes the other controller
   as every controller it finds: a request for its hardware information,
   then the disconnect message. After a connection of an open device
   drops and its stream reopens, the controller is asked again before any
   other request of the device goes out; when another controller answers,
   every call on the handle and its channels gives
   ZORV_ResultCode_TransportClosed until it is closed, with the same Error
   line, and nothing more (the close included, a rack's bay: nor the
   close's messages to the rack and its other bays) is sent to it. A controller
   that gives no hardware information within 2 s is not judged (the open
   goes on; after a reopen that call gives ZORV_ResultCode_Timeout and the
   next one asks again). With
   ZORV_OperatingMode_DoNotSendHardwareInfoRequestOnConnect the controller
   is not asked and the handle is not held to it.
   A transport string is a serial device path ("/dev/ttyUSB0",
   "port=/dev/ttyUSB0"), an IPv4 host and TCP port
   ("192.168.1.50:40303", "address=192.168.1.50,port=40303",
   "type=ipv4,address=192.168.1.50" for port 40303) or "type=simulated".
   Blocks for discovery and the device's connect sequence, each within its
   own limits.
   ZORV_ResultCode_InvalidArgument for a NULL pDeviceHandle, a pDevice ending
   in "-", or an empty pTransport with an empty pDevice;
   ZORV_ResultCode_StartRequired while not started;
   ZORV_ResultCode_DeviceNotFound for a device that was not found (also when
   pTransport cannot be opened or names no transport: it is only searched,
   and when another controller answers where the device was listed and the
   device answers nowhere else);
   ZORV_ResultCode_Timeout when the device is to be looked for and a
   discovery pass already under way on another thread (the background
   pass, another call's) holds discovery for more than 10 s: each silent
   connection costs a pass up to 4 s, so three silent entries in
   "deviceDiscovery.connections" make a 12 s pass, and an open of a device
   not yet listed that meets one gives this after 10,000 ms;
   ZORV_ResultCode_Fail for a logical channel the device lacks (a channel
   of a unit with axes is had from ZORV_GetChannel instead) and, on a
   controller that takes a status mode, for operatingModes whose status mode
   (the low three bits) is 3, 5, 6 or 7: conflicting modes such as
   ZORV_OperatingMode_ManualStatusPolling |
   ZORV_OperatingMode_AutomaticStatusPolling;
   ZORV_ResultCode_DeviceNotSupported for a device with no product;
   ZORV_ResultCode_ConnectedProductNotSupported when the stage the
   controller reports is not one the library knows (with
   ZORV_OperatingMode_DoNotAutoSetConnectedProduct the device opens, with
   no stage set);
   for an anonymous device, ZORV_ResultCode_AllocationError when pTransport
   names no kind of transport (neither form above) and
   ZORV_ResultCode_TransportNotAvailable when it cannot be opened (no such
   port, a TCP connection that nothing accepts, a port that is not a
   number from 1 to 65535). The anonymous device asks the controller
   nothing: a connection that is accepted opens, whatever answers on it.
   ZORV_ResultCode_SharingModeNotAvailable or
   ZORV_ResultCode_NoFreeHandles when the stream or a handle cannot be had;
   ZORV_ResultCode_AllocationError when the system refused a thread the
   open needed (its stream's reader, say) for longer than the 2 s it is
   asked for, with an Error line naming it;
   an open serial port is held exclusively, so a port in use by another
   program (or by this one under another path, such as a link to the same
   device) gives ZORV_ResultCode_SharingModeNotAvailable at once, for an
   anonymous device and for a listed device on that port, with an Error
   line naming the port, and nothing is sent to it (discovery passes over
   such a port: a device not yet listed there is not found); a port or
   TCP connection that this program's own discovery is probing is not
   refused: the open waits for the probe to end and then opens (after
   10,000 ms of probing it gives ZORV_ResultCode_SharingModeNotAvailable);
   ZORV_ResultCode_LoadParamsError when the connect sequence cannot load the
   device's parameters for any other cause (the controller does not answer
   a parameter request, or refuses it); ZORV_ResultCode_TransportError or
   ZORV_ResultCode_TransportClosed when its requests cannot reach the
   controller (the port unplugged, or the connection dropped, during the
   open, at any step of the connect sequence, its parameters included);
   ZORV_ResultCode_TransportNotAvailable when the listed transport
   cannot be opened (a port that is there but fails to open) and the
   discovery pass does not find the device elsewhere. */
ZORV_API ZORV_ResultCode ZORV_Open(const char* pDevice, const char* pTransport, ZORV_OperatingMode operatingModes,
                                   uint32_t* pDeviceHandle);

/* Closes one device handle; the device disconnects and shuts down with its
   last handle (for a rack, the last handle of the rack or any bay), and the
   call blocks while it does. The close of the last handle of a device, or of
   a rack's bay (also while the rack stays open for another bay), ends every
   notification, packet and packets-transceived callback registration of that
   device or bay and of its channels before it returns, and waits there for a
   callback call under way on another thread, as the unregistering calls do:
   once it has returned, none of those callbacks is called again, and what
   they use may be freed. A callback under way may call the library meanwhile,
   and the close waits for it to return; a callback that closes its own device
   is not waited for by that close, nor is a callback call that is itself
   waiting, directly or through such waits on other threads, for the closing
   thread: a ring of callbacks closing or unregistering on each other's
   devices always returns. The same holds for the device's own threads
   (status polling): the close does not wait for one whose callback is in
   such a ring; that thread ends once its callback returns, and
   ZORV_Shutdown waits for it. In a ring, a close returns while the other
   callbacks of the ring may still be running (each inside its own ZORV_
   call): no call of the closed device's callbacks begins after it, so what
   only those callbacks use may be freed then, but what a callback of the
   ring still running uses may be freed only once that callback has
   returned. Calls still under way on other threads
   finish, but nothing they raise reaches those callbacks, and a registration
   they make through the closed handle is refused with
   ZORV_ResultCode_InvalidHandle, also when the device or bay has been opened
   again meanwhile. ZORV_Shutdown closes every handle left in the same way.
   ZORV_ResultCode_InvalidHandle for 0, a channel handle or a handle that is
   not open;
   ZORV_ResultCode_StartRequired while not started. */
ZORV_API ZORV_ResultCode ZORV_Close(uint32_t hDevice);

/* Writes the handle of logical channel channelNumber (1 to the count) of an
   open device whose one unit has several axes or channels. A rack's bays
   are not among them: a bay is opened with ZORV_Open. Does not block.
   ZORV_ResultCode_InvalidArgument for NULL, and for a handle or channel
   number without such a channel (an unknown handle, channel 0 and every
   channel of a rack included); ZORV_ResultCode_StartRequired while not
   started. */
ZORV_API ZORV_ResultCode ZORV_GetChannel(uint32_t hDevice, uint8_t channelNumber, uint32_t* pChannelHandle);

/* Fills the caller's record with the named detail; devices know one,
   "logicalChannel" (in any case). Does not block. The handle codes;
   ZORV_ResultCode_InvalidArgument for a NULL pointer or a name the device
   does not know (the record is then untouched);
   ZORV_ResultCode_InternalError when the device cannot tell its channel. */
ZORV_API ZORV_ResultCode ZORV_GetDeviceDetail(uint32_t hDevice, const char* pDetailName,
                                              ZORV_DeviceDetail* pDestination);

/* Copies the device's 525-byte information record. Does not block. The
   handle codes; ZORV_ResultCode_FunctionNotSupported for a channel handle;
   ZORV_ResultCode_DataNotLoaded when the device holds no record (the
   caller's record is untouched). */
ZORV_API ZORV_ResultCode ZORV_GetDeviceInfo(uint32_t hDevice, ZORV_DeviceInfo* pDeviceInfo);

/* Probes the IPv4 addresses pHost1 to pHost2 (pHost1 alone when either is
   not a dotted address) on portNumber for controllers and writes at most
   deviceInfoArrayLength records, in ascending address order, and their
   number. Blocks for the whole scan, each connect limited to
   openTimeoutMicroseconds; lists nothing in the device list.
   ZORV_ResultCode_Success also when nothing answered;
   ZORV_ResultCode_InvalidArgument for a NULL pointer;
   ZORV_ResultCode_StartRequired while not started; ZORV_ResultCode_Fail when
   a socket cannot be made ready or a probe fails. */
ZORV_API ZORV_ResultCode ZORV_DiscoverEthernetDeviceInfo(const char* pHost1, const char* pHost2, int32_t portNumber,
                                                         uint32_t openTimeoutMicroseconds,
                                                         ZORV_DeviceInfo* pDeviceInfoArray,
                                                         uint16_t deviceInfoArrayLength,
                                                         uint16_t* pNumberOfItemsDiscovered);

/* ---- Log text, callbacks and raw packets ----

   Callback registries are keyed by the function: registering a function
   again replaces its entry (level, filter and user data); a device's
   callback registered again still receives what was held back for it (see
   Waits at the top), with the new user data, while one unregistered and
   then registered anew gets nothing raised before. Unregistering one that
   is not registered gives ZORV_ResultCode_Success. Once an
   unregistration has returned, that callback is not called again. An
   unregistration waits for a call of it under way on another thread, but
   not for one made further up its own thread (the callback unregistering
   itself), nor for one that is itself waiting, directly or through such
   waits on other threads, for the unregistering thread: a ring of callbacks
   closing or unregistering on each other's devices always returns. In a
   ring, an unregistration returns while the other callbacks of the ring
   may still be running (each inside its own ZORV_ call): no call of the
   unregistered callback begins after it, so what only that callback uses
   may be freed then, but what a callback of the ring still running uses
   may be freed only once that callback has returned. See the callback types in zorv_qv_native_base.h for
   userData, the locks callbacks run under and what they may call. */

/* Writes the application's text to the log, at level Information in
   category "User". Does not block (the log is written by its worker).
   ZORV_ResultCode_InvalidArgument for NULL; ZORV_ResultCode_StartRequired
   while not started. */
ZORV_API ZORV_ResultCode ZORV_AddUserMessageToLog(const char* pLogMessage);

/* Calls handlerFn with each log item (its JSON form) whose level is at most
   level and whose category has a bit in categoryFilter. The items reach it
   on the logging worker at its next service of the queue (every
   "logging.interval" ms, 2000 by default); without the worker (an interval
   of 0, or while it is stopped) on a thread that logs: the one writing the
   line, or one already handing earlier lines over; a library thread's lines
   (a stream's reader's), and those logged while an application's thread
   hands over the lines waiting at its call's end, on a thread of the
   logging's own, up to 10 ms after the lines it took before; always in
   order. The
   registration outlives ZORV_Shutdown: the callback gets the lines of the
   next start in the same process too, until it is unregistered.
   ZORV_ResultCode_InvalidArgument for NULL; ZORV_ResultCode_AllocationError
   when the entry cannot be made; ZORV_ResultCode_StartRequired while not
   started. */
ZORV_API ZORV_ResultCode ZORV_RegisterLoggingHandler(ZORV_LoggingCallback handlerFn, ZORV_LogLevel level,
                                                     ZORV_LogCategoryFilter categoryFilter, unsigned userData);

/* Removes a logging callback; waits for a call of it under way as the
   section's opening says (a ring of callbacks returns). A registration
   outlives ZORV_Shutdown, so the removal works while the library is not
   started too (ZORV_ResultCode_Success, and no line is logged): unregister
   a logging callback before freeing what it uses.
   ZORV_ResultCode_InvalidArgument for NULL while started; while not
   started, ZORV_ResultCode_StartRequired for NULL and for a function that
   is not registered. */
ZORV_API ZORV_ResultCode ZORV_UnregisterLoggingHandler(ZORV_LoggingCallback handlerFn);

/* Calls handlerFn with ZORV_DeviceListChange_DeviceAdded for every device
   already listed, on this thread before the call returns, then once for
   each later addition or removal, on the library's notification worker.
   ZORV_ResultCode_InvalidArgument for NULL;
   ZORV_ResultCode_AllocationError when the entry cannot be made;
   ZORV_ResultCode_StartRequired while not started. */
ZORV_API ZORV_ResultCode ZORV_RegisterDeviceListChangeHandler(ZORV_DeviceListChangeCallback handlerFn,
                                                              unsigned userData);

/* Removes a device-list callback; waits for a call of it under way as the
   section's opening says (a ring of callbacks returns).
   ZORV_ResultCode_InvalidArgument for NULL; ZORV_ResultCode_StartRequired
   while not started. */
ZORV_API ZORV_ResultCode ZORV_UnregisterDeviceListChangeHandler(ZORV_DeviceListChangeCallback handlerFn);

/* Calls handlerFn with each notification of the device or channel (the
   record is valid during the call only): on the thread whose ZORV_ call
   raises it, else on the data stream's callback thread, or on the callback
   thread of the status polling that raised it (see Waits at the top). The
   registration ends when the device's (or channel's device's) last handle
   is closed or at ZORV_Shutdown: no call comes once that close has
   returned (see ZORV_Close). Does not block. The handle codes, ZORV_ResultCode_InvalidHandle also when the
   handle is closed while this call is under way;
   ZORV_ResultCode_InvalidArgument for NULL;
   ZORV_ResultCode_AllocationError when the entry cannot be made. */
ZORV_API ZORV_ResultCode ZORV_RegisterNotificationHandler(uint32_t hDevice, ZORV_NotificationCallback handlerFn,
                                                          unsigned userData);

/* Removes a notification callback; waits for a call of it under way as the
   section's opening says (a ring of callbacks returns). The handle codes;
   ZORV_ResultCode_InvalidArgument for NULL. */
ZORV_API ZORV_ResultCode ZORV_UnregisterNotificationHandler(uint32_t hDevice, ZORV_NotificationCallback handlerFn);

/* Calls handlerFn with every packet the device or channel receives, the
   replies to its own calls included, on its data stream's callback thread
   (a simulation's answer to a ZORV_ call: on that call's thread, unless the
   call is made in a callback; to a status poll: on the polling's callback
   thread),
   once the library has processed it with the other
   packets of the same read; a waiting call made from it is answered as on
   any thread (see Waits at the top). The registration ends when the device's (or
   channel's device's) last handle is closed or at ZORV_Shutdown: no call
   comes once that close has returned (see ZORV_Close). The handle codes,
   ZORV_ResultCode_InvalidHandle also when the handle is closed while this
   call is under way; ZORV_ResultCode_InvalidArgument for NULL;
   ZORV_ResultCode_AllocationError when the entry cannot be made. */
ZORV_API ZORV_ResultCode ZORV_RegisterPacketHandler(uint32_t hDevice, ZORV_PacketCallback handlerFn,
                                                    unsigned userData);

/* Removes a packet callback; waits for a call of it under way as the
   section's opening says (a ring of callbacks returns). The handle codes;
   ZORV_ResultCode_InvalidArgument for NULL. */
ZORV_API ZORV_ResultCode ZORV_UnregisterPacketHandler(uint32_t hDevice, ZORV_PacketCallback handlerFn);

/* Calls handlerFn with the packets the device or channel receives
   (ZORV_PacketDirection_Received, as the packet callbacks) and the bytes it
   writes (ZORV_PacketDirection_Sent, on the writing thread, within the call
   that writes, or, for a call of a callback nested two deep, once that
   callback has returned; a status poll's on the polling's callback thread;
   a callback's write to a simulated controller on its stream's callback
   thread:
   see Waits at the top; with every library lock
   released as for every callback: see zorv_qv_native_base.h). The
   registration ends when the device's (or channel's device's) last handle
   is closed or at ZORV_Shutdown: no call comes once that close has returned
   (see ZORV_Close). The handle codes, ZORV_ResultCode_InvalidHandle also
   when the handle is closed while this call is under way;
   ZORV_ResultCode_InvalidArgument for NULL; ZORV_ResultCode_AllocationError
   when the entry cannot be made. */
ZORV_API ZORV_ResultCode ZORV_RegisterPacketsTransceivedHandler(uint32_t hDevice,
                                                                ZORV_PacketsTransceivedCallback handlerFn,
                                                                unsigned userData);

/* Removes a packets-transceived callback; waits for a call of it under way
   as the section's opening says (a ring of callbacks returns). The handle
   codes; ZORV_ResultCode_InvalidArgument for NULL. */
ZORV_API ZORV_ResultCode ZORV_UnregisterPacketsTransceivedHandler(uint32_t hDevice,
                                                                  ZORV_PacketsTransceivedCallback handlerFn);

/* Writes count bytes of a whole packet, header included, to the device's
   data stream as they are; blocks while the stream writes. The handle codes;
   ZORV_ResultCode_InvalidArgument for NULL (nothing written); otherwise the
   stream's result (ZORV_ResultCode_TransportError,
   ZORV_ResultCode_TransportClosed). */
ZORV_API ZORV_ResultCode ZORV_WritePacket(uint32_t hDevice, const unsigned char* pBuffer, uint32_t count);

/* ---- Parameters and states of the general features, A to K ----

   Getters (a pointer and maxWaitInMilliseconds): with a pointer and
   ZORV_NoWait they copy the value the library holds, without asking the
   controller; with any other wait they ask the controller, wait for its
   answer and then copy; a NULL pointer only asks. "The getter codes":
   ZORV_ResultCode_DataNotLoaded while no value has been received,
   ZORV_ResultCode_Timeout when the wait runs out,
   ZORV_ResultCode_TransportClosed when the device is closed or shut down,
   its data stream fails or its simulation is removed while the call waits,
   ZORV_ResultCode_NotInitialized before the device has bound the feature,
   the data stream's failures and the handle codes.

   Setters send the new record or value and keep it as the value the library
   holds (raising the feature's ...Changed notification when it differs);
   they do not read it back and block only while the data stream writes.
   "The setter codes": ZORV_ResultCode_InvalidArgument for a NULL record
   (before the handle is looked up), ZORV_ResultCode_NotInitialized, the data
   stream's failures and the handle codes. A record setter sends the record
   as given: its fields are not compared with the ranges its settings
   publish, which bind ZORV_SetSetting and the settings import only; the
   controller judges its own values.

   Selectors (monitor, port, scenario) and values go to the feature
   unchecked; the feature refuses what it cannot use with
   ZORV_ResultCode_InvalidArgument. ZORV_ResultCode_FunctionNotSupported
   means the device's product lacks the feature. */

/* Reads a stepper channel's two ADC input readings. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetAdcInputs(uint32_t hDevice, ZORV_AdcInputs* pStates, int64_t maxWaitInMilliseconds);
/* Reads the configuration of a rack's analogue monitor monitorNumber. The
   getter codes, but ZORV_ResultCode_InvalidArgument (not DataNotLoaded)
   while none was received, and for a monitor the rack lacks (nothing
   sent). */
ZORV_API ZORV_ResultCode ZORV_GetAnalogMonitorConfigurationParams(uint32_t hDevice, ZORV_AnalogMonitorNumber monitorNumber, ZORV_AnalogMonitorConfigurationParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the configuration of analogue monitor monitorNumber. The setter
   codes; ZORV_ResultCode_InvalidArgument for a monitor the rack lacks
   (nothing sent). */
ZORV_API ZORV_ResultCode ZORV_SetAnalogMonitorConfigurationParams(uint32_t hDevice, ZORV_AnalogMonitorNumber monitorNumber, const ZORV_AnalogMonitorConfigurationParams* pParams);
/* Reads the mode of one auxiliary I/O port. The getter codes;
   ZORV_ResultCode_InvalidArgument for a port the controller never reported;
   ZORV_ResultCode_FunctionNotSupported on a controller without per-port
   modes. */
ZORV_API ZORV_ResultCode ZORV_GetAuxIoPortMode(uint32_t hDevice, ZORV_AuxIoPortNumber portNumber, ZORV_AuxIoPortMode* pMode, int64_t maxWaitInMilliseconds);
/* Gives newMode to every auxiliary I/O port whose bit is set in
   portNumbers, sent together with the software states the library holds.
   The setter codes; ZORV_ResultCode_InvalidArgument when portNumbers or
   newMode is 0; ZORV_ResultCode_DataNotLoaded while no software states are
   held; ZORV_ResultCode_FunctionNotSupported on a controller without
   per-port modes. */
ZORV_API ZORV_ResultCode ZORV_SetAuxIoPortMode(uint32_t hDevice, ZORV_AuxIoPortNumber portNumbers, ZORV_AuxIoPortMode newMode);
/* Reads the auxiliary I/O software-states word (one bit per port). The
   getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetAuxIoSoftwareStates(uint32_t hDevice, uint16_t* pSoftwareStates, int64_t maxWaitInMilliseconds);
/* Writes the auxiliary I/O software-states word. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetAuxIoSoftwareStates(uint32_t hDevice, uint16_t newSoftwareStates);
/* Reads what the controller's LED indicates (ZORV_AvMode flags). The getter
   codes. */
ZORV_API ZORV_ResultCode ZORV_GetAvModes(uint32_t hDevice, ZORV_AvMode* pAvModes, int64_t maxWaitInMilliseconds);
/* Writes the LED flags, any combination as it is. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetAvModes(uint32_t hDevice, ZORV_AvMode newAvModes);
/* Reads a stepper channel's velocity profile. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetBowIndex(uint32_t hDevice, ZORV_BowIndex* pBowIndex, int64_t maxWaitInMilliseconds);
/* Writes the velocity profile. The setter codes;
   ZORV_ResultCode_InvalidArgument (nothing sent) for an S-curve on a channel
   that allows none. */
ZORV_API ZORV_ResultCode ZORV_SetBowIndex(uint32_t hDevice, ZORV_BowIndex newBowIndex);
/* Reads an integrated stage's button parameters. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetButtonParams(uint32_t hDevice, ZORV_ButtonParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the button parameters. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetButtonParams(uint32_t hDevice, const ZORV_ButtonParams* pParams);
/* Reads the current-loop gains of one scenario. The getter codes, but
   ZORV_ResultCode_InvalidArgument (not DataNotLoaded) while none was
   received, and for a scenario the channel does not have (nothing sent). */
ZORV_API ZORV_ResultCode ZORV_GetCurrentLoopParams(uint32_t hDevice, ZORV_CurrentLoopScenario scenario, ZORV_CurrentLoopParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the current-loop gains of one scenario. The setter codes;
   ZORV_ResultCode_InvalidArgument for a scenario the channel does not have
   or a scaling factor that is not a finite number. */
ZORV_API ZORV_ResultCode ZORV_SetCurrentLoopParams(uint32_t hDevice, ZORV_CurrentLoopScenario scenario, const ZORV_CurrentLoopParams* pParams);
/* Reads a DC servo channel's PID gains. The getter codes;
   ZORV_ResultCode_FunctionNotSupported on an inertial piezo motor
   controller, which can only be written. */
ZORV_API ZORV_ResultCode ZORV_GetDcPidParams(uint32_t hDevice, ZORV_DcPidParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the PID gains. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetDcPidParams(uint32_t hDevice, const ZORV_DcPidParams* pParams);
/* Reads a rack's digital input bits. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetDigitalInputStates(uint32_t hDevice, ZORV_DigitalInput* pStates, int64_t maxWaitInMilliseconds);
/* Reads the digital outputs (bit n-1 for output n). The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetDigitalOutputStates(uint32_t hDevice, ZORV_DigitalOutput* pStates, int64_t maxWaitInMilliseconds);
/* Sets the digital outputs. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetDigitalOutputStates(uint32_t hDevice, ZORV_DigitalOutput newStates);
/* Reads whether the channel is enabled. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetEnableState(uint32_t hDevice, ZORV_EnableState* pEnableState, int64_t maxWaitInMilliseconds);
/* Enables or disables the channel. Unless the verification wait is
   ZORV_NoWait, it then sleeps for the product's settle time and reads the
   state back within the wait. The setter codes;
   ZORV_ResultCode_VerificationFailure when the read-back fails (its wait
   ends as a getter's does, and its Timeout or TransportClosed gives this
   code);
   ZORV_ResultCode_Fail when the state read back differs. */
ZORV_API ZORV_ResultCode ZORV_SetEnableState(uint32_t hDevice, ZORV_EnableState newEnableState, int64_t verificationMaxWaitInMilliseconds);
/* Reads a stepper channel's encoder counter (encoder counts). The getter
   codes. */
ZORV_API ZORV_ResultCode ZORV_GetEncoderCounter(uint32_t hDevice, int32_t* pEncoderCounter, int64_t maxWaitInMilliseconds);
/* Sets the encoder counter. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetEncoderCounter(uint32_t hDevice, int32_t newEncoderCounter);
/* Reads the general move parameters (backlash distance). The getter
   codes. */
ZORV_API ZORV_ResultCode ZORV_GetGeneralMoveParams(uint32_t hDevice, ZORV_GeneralMoveParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the general move parameters. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetGeneralMoveParams(uint32_t hDevice, const ZORV_GeneralMoveParams* pParams);
/* Reads the controller's hardware information record. The getter codes;
   ZORV_ResultCode_FunctionNotSupported for a channel that has none of its
   own. */
ZORV_API ZORV_ResultCode ZORV_GetHardwareInfo(uint32_t hDevice, ZORV_HardwareInfo* pInfo, int64_t maxWaitInMilliseconds);
/* Reads the home parameters. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetHomeParams(uint32_t hDevice, ZORV_HomeParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the home parameters. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetHomeParams(uint32_t hDevice, const ZORV_HomeParams* pParams);
/* Writes the number of general I/O ports the controller has; fixed for the
   product, so nothing is sent and nothing waits. The handle codes
   (ZORV_ResultCode_InvalidArgument for NULL). */
ZORV_API ZORV_ResultCode ZORV_GetIoConfigurationNumberOfPortsSupported(uint32_t hDevice, uint8_t* pNumberOfPorts);
/* Reads the configuration of general I/O port portNumber (from 1). The
   getter codes, but ZORV_ResultCode_InvalidArgument (not DataNotLoaded)
   while none was received, and for a port above the port count (nothing
   sent). */
ZORV_API ZORV_ResultCode ZORV_GetIoConfigurationParams(uint32_t hDevice, ZORV_IoPortNumber portNumber, ZORV_IoConfigurationParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the configuration of general I/O port portNumber. The setter
   codes; ZORV_ResultCode_InvalidArgument for a port above the port count
   (nothing sent). */
ZORV_API ZORV_ResultCode ZORV_SetIoConfigurationParams(uint32_t hDevice, ZORV_IoPortNumber portNumber, const ZORV_IoConfigurationParams* pParams);
/* Reads whether the channel's position trigger is armed. The getter
   codes. */
ZORV_API ZORV_ResultCode ZORV_GetIoPositionTriggerEnableState(uint32_t hDevice, ZORV_IoPositionTriggerEnableState* pIoPositionTriggerEnableState, int64_t maxWaitInMilliseconds);
/* Arms or cancels the position trigger. The state is not read back: the
   verification wait is not used. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetIoPositionTriggerEnableState(uint32_t hDevice, ZORV_IoPositionTriggerEnableState newIoPositionTriggerEnableState, int64_t verificationMaxWaitInMilliseconds);
/* Reads the channel's trigger input and output parameters. The getter
   codes. */
ZORV_API ZORV_ResultCode ZORV_GetIoTriggerParams(uint32_t hDevice, ZORV_IoTriggerParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the trigger parameters. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetIoTriggerParams(uint32_t hDevice, const ZORV_IoTriggerParams* pParams);
/* Reads the jog parameters. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetJogParams(uint32_t hDevice, ZORV_JogParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the jog parameters. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetJogParams(uint32_t hDevice, const ZORV_JogParams* pParams);
/* Reads the joystick parameters. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetJoystickParams(uint32_t hDevice, ZORV_JoystickParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the joystick parameters. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetJoystickParams(uint32_t hDevice, const ZORV_JoystickParams* pParams);
/* Reads a compact controller's trigger I/O connector configuration. The
   getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetTesselIoTriggerParams(uint32_t hDevice, ZORV_TesselIoTriggerParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the trigger I/O configuration. The setter codes;
   ZORV_ResultCode_InvalidArgument (nothing sent) for a trigger mode the
   product does not allow. */
ZORV_API ZORV_ResultCode ZORV_SetTesselIoTriggerParams(uint32_t hDevice, const ZORV_TesselIoTriggerParams* pParams);
/* Reads whether a compact controller's panel controls are locked. The
   getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetTesselMmiLockState(uint32_t hDevice, ZORV_TesselMmiLockState* pLockState, int64_t maxWaitInMilliseconds);
/* Locks or unlocks the panel controls (the value is sent as it is). The
   setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetTesselMmiLockState(uint32_t hDevice, ZORV_TesselMmiLockState newLockState);
/* Reads a compact controller's panel parameters (joystick and display). The
   getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetTesselMmiParams(uint32_t hDevice, ZORV_TesselMmiParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the panel parameters. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetTesselMmiParams(uint32_t hDevice, const ZORV_TesselMmiParams* pParams);
/* Reads a compact controller's position-trigger output parameters. The
   getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetTesselPositionTriggerParams(uint32_t hDevice, ZORV_TesselPositionTriggerParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the position-trigger parameters. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetTesselPositionTriggerParams(uint32_t hDevice, const ZORV_TesselPositionTriggerParams* pParams);

/* ---- Parameters, states and status of the general features, L to V ----

   "The getter codes" and "the setter codes" are those of the A to K group
   above, and its rules hold: selectors (scenario, bay) and values go to the
   feature unchecked, and ZORV_ResultCode_FunctionNotSupported means the
   device's product lacks the feature. */

/* Reads a benchtop brushless controller's panel display parameters (knob
   sensitivity, brightness, timeout, dim level); the controller's handle,
   not a bay channel's. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetLcdDisplayParams(uint32_t hDevice, ZORV_LcdDisplayParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the panel display parameters. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetLcdDisplayParams(uint32_t hDevice, const ZORV_LcdDisplayParams* pParams);
/* Reads how the front-panel knob moves a benchtop brushless bay channel.
   The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetLcdMoveParams(uint32_t hDevice, ZORV_LcdMoveParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the knob move parameters. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetLcdMoveParams(uint32_t hDevice, const ZORV_LcdMoveParams* pParams);
/* Reads the limit-switch parameters (hard-limit modes, soft limits and
   their mode). The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetLimitSwitchParams(uint32_t hDevice, ZORV_LimitSwitchParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the limit-switch parameters; ZORV_GetLimitSwitchParams with
   ZORV_NoWait then gives this record. The setter codes;
   ZORV_ResultCode_InvalidArgument (nothing sent) when softLimitMode is 0;
   ZORV_ResultCode_FunctionNotSupported on a channel whose limits can only
   be read. */
ZORV_API ZORV_ResultCode ZORV_SetLimitSwitchParams(uint32_t hDevice, const ZORV_LimitSwitchParams* pParams);
/* Reads a servo channel's output limits (continuous current, energy,
   motor limit, bias). The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetMotorOutputParams(uint32_t hDevice, ZORV_MotorOutputParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the output limits. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetMotorOutputParams(uint32_t hDevice, const ZORV_MotorOutputParams* pParams);
/* Reads the preset position of an absolute move to the programmed
   position. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetMoveAbsoluteParams(uint32_t hDevice, ZORV_MoveAbsoluteParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the preset absolute position; nothing moves. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetMoveAbsoluteParams(uint32_t hDevice, const ZORV_MoveAbsoluteParams* pParams);
/* Reads the preset distance of a relative move by the programmed
   distance. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetMoveRelativeParams(uint32_t hDevice, ZORV_MoveRelativeParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the preset relative distance; nothing moves. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetMoveRelativeParams(uint32_t hDevice, const ZORV_MoveRelativeParams* pParams);
/* Reads the channel's position counter (device units). The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetPositionCounter(uint32_t hDevice, int32_t* pPositionCounter, int64_t maxWaitInMilliseconds);
/* Redefines the current position as newPositionCounter without moving.
   The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetPositionCounter(uint32_t hDevice, int32_t newPositionCounter);
/* Reads the position-loop coefficients of one scenario (the scenario is
   not shown in the call line). The getter codes, but
   ZORV_ResultCode_InvalidArgument (not DataNotLoaded) while none was
   received, and for a scenario the channel does not have (nothing sent). */
ZORV_API ZORV_ResultCode ZORV_GetPositionLoopParams(uint32_t hDevice, ZORV_PositionLoopScenario scenario, ZORV_PositionLoopParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the position-loop coefficients of one scenario (not shown in the
   call line). The setter codes; ZORV_ResultCode_InvalidArgument for a
   scenario the channel does not have (nothing sent). */
ZORV_API ZORV_ResultCode ZORV_SetPositionLoopParams(uint32_t hDevice, ZORV_PositionLoopScenario scenario, const ZORV_PositionLoopParams* pParams);
/* Reads an integrated stage's knob profile (deflection thresholds and
   their velocities). The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetPotentiometerParams(uint32_t hDevice, ZORV_PotentiometerParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the knob profile. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetPotentiometerParams(uint32_t hDevice, const ZORV_PotentiometerParams* pParams);
/* Reads a controller's power option. No product offers it: after its call
   line it gives ZORV_ResultCode_FunctionNotSupported for every open
   device, or one of the other handle codes. */
ZORV_API ZORV_ResultCode ZORV_GetPowerOptions(uint32_t hDevice, ZORV_PowerOptions* pPowerOptions, int64_t maxWaitInMilliseconds);
/* Sets a controller's power option (logged as
   newPowerOptionsDisplayText). No product offers it: after its call line
   it gives ZORV_ResultCode_FunctionNotSupported for every open device, or
   one of the other handle codes. */
ZORV_API ZORV_ResultCode ZORV_SetPowerOptions(uint32_t hDevice, ZORV_PowerOptions newPowerOptions);
/* Reads a stepper channel's rest and move power. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetPowerParams(uint32_t hDevice, ZORV_PowerParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the rest and move power. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetPowerParams(uint32_t hDevice, const ZORV_PowerParams* pParams);
/* Reads the move profile and its S-curve jerk. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetProfileModeParams(uint32_t hDevice, ZORV_ProfileModeParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the move profile. The setter codes;
   ZORV_ResultCode_InvalidArgument (nothing sent) for the S-curve profile
   on a channel that does not offer it. */
ZORV_API ZORV_ResultCode ZORV_SetProfileModeParams(uint32_t hDevice, const ZORV_ProfileModeParams* pParams);
/* Reads whether bay bayNumber of a rack holds a card; the rack's handle,
   not a bay channel's (the bay number is not shown in the call line). The
   getter codes, but ZORV_ResultCode_InvalidArgument (not DataNotLoaded)
   while the rack has not reported that bay, and for a bay above 255
   (nothing sent). */
ZORV_API ZORV_ResultCode ZORV_GetRackBayOccupiedState(uint32_t hDevice, ZORV_RackBayNumber bayNumber, ZORV_RackBayOccupiedState* pState, int64_t maxWaitInMilliseconds);
/* Reads a solenoid controller's cycle (on time, off time, number of
   cycles). The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetSolenoidCycleParams(uint32_t hDevice, ZORV_SolenoidCycleParams* pSolenoidCycleParams, int64_t maxWaitInMilliseconds);
/* Writes the solenoid cycle. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetSolenoidCycleParams(uint32_t hDevice, const ZORV_SolenoidCycleParams* pSolenoidCycleParams);
/* Reads whether the solenoid controller's interlock is enabled. The
   getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetSolenoidInterlockMode(uint32_t hDevice, ZORV_SolenoidInterlockMode* pSolenoidInterlockMode, int64_t maxWaitInMilliseconds);
/* Enables or disables the interlock (the value is sent as it is). The
   setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetSolenoidInterlockMode(uint32_t hDevice, ZORV_SolenoidInterlockMode solenoidInterlockMode);
/* Reads how the solenoid controller drives its output. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetSolenoidOperatingMode(uint32_t hDevice, ZORV_SolenoidOperatingMode* pSolenoidOperatingMode, int64_t maxWaitInMilliseconds);
/* Sets the operating mode (the value is sent as it is). The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetSolenoidOperatingMode(uint32_t hDevice, ZORV_SolenoidOperatingMode solenoidOperatingMode);
/* Reads the solenoid output state. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetSolenoidState(uint32_t hDevice, ZORV_SolenoidState* pSolenoidState, int64_t maxWaitInMilliseconds);
/* Switches the solenoid output (the value is sent as it is). The setter
   codes. */
ZORV_API ZORV_ResultCode ZORV_SetSolenoidState(uint32_t hDevice, ZORV_SolenoidState solenoidState);
/* Reads the solenoid controller's status; with ZORV_NoWait the latest the
   library holds, however it arrived. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetSolenoidStatus(uint32_t hDevice, ZORV_SolenoidStatus* pSolenoidStatus, int64_t maxWaitInMilliseconds);
/* Reads the solenoid controller's 32 status bits, asked for on their own.
   The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetSolenoidStatusBits(uint32_t hDevice, ZORV_SolenoidStatusBit* pSolenoidStatusBits, int64_t maxWaitInMilliseconds);
/* Reads the stage a channel describes: part and serial number, axis,
   scale and limits. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetStageAxisParams(uint32_t hDevice, ZORV_StageAxisParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the stage axis parameters as they are. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetStageAxisParams(uint32_t hDevice, const ZORV_StageAxisParams* pParams);
/* Reads the encoder position loop of a stepper channel. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetStepperLoopParams(uint32_t hDevice, ZORV_StepperLoopParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the stepper position loop. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetStepperLoopParams(uint32_t hDevice, const ZORV_StepperLoopParams* pParams);
/* Reads a stepper channel's status; with ZORV_NoWait the latest the
   library holds, whatever brought it (a reply, a pushed update, a move's
   completion). The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetStepperStatus(uint32_t hDevice, ZORV_StepperStatus* pStepperStatus, int64_t maxWaitInMilliseconds);
/* Reads a servo channel's track and settle windows and settle time. The
   getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetTrackSettleParams(uint32_t hDevice, ZORV_TrackSettleParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the track and settle parameters. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetTrackSettleParams(uint32_t hDevice, const ZORV_TrackSettleParams* pParams);
/* Reads a brushless controller's trigger byte. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetTriggerParamsForDcBrushless(uint32_t hDevice, ZORV_TriggerParamsForDcBrushless* pParams, int64_t maxWaitInMilliseconds);
/* Writes the trigger byte. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetTriggerParamsForDcBrushless(uint32_t hDevice, const ZORV_TriggerParamsForDcBrushless* pParams);
/* Reads a stepper channel's trigger byte. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetTriggerParamsForStepper(uint32_t hDevice, ZORV_TriggerParamsForStepper* pParams, int64_t maxWaitInMilliseconds);
/* Writes the trigger byte. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetTriggerParamsForStepper(uint32_t hDevice, const ZORV_TriggerParamsForStepper* pParams);
/* Reads the status of a channel of the universal motor controller; with
   ZORV_NoWait the latest the library holds, whatever brought it. The
   getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetWybornStatus(uint32_t hDevice, ZORV_WybornStatus* pWybornStatus, int64_t maxWaitInMilliseconds);
/* Reads a servo channel's status (position, velocity, motor current,
   status bits); with ZORV_NoWait the latest the library holds, whatever
   brought it (a reply, a pushed update, a move's completion). The getter
   codes. */
ZORV_API ZORV_ResultCode ZORV_GetUniversalStatus(uint32_t hDevice, ZORV_UniversalStatus* pUniversalStatus, int64_t maxWaitInMilliseconds);
/* Reads a motor channel's 32 status bits, asked for on their own. The
   getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetUniversalStatusBits(uint32_t hDevice, ZORV_UniversalStatusBit* pUniversalStatusBits, int64_t maxWaitInMilliseconds);
/* Reads the velocity profile of moves (minimum velocity, acceleration,
   maximum velocity). The getter codes. */
ZORV_API ZORV_ResultCode ZORV_GetVelocityParams(uint32_t hDevice, ZORV_VelocityParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the velocity profile. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_SetVelocityParams(uint32_t hDevice, const ZORV_VelocityParams* pParams);

/* ---- Device settings, status, firmware and conversion ----

   Every call below but ZORV_GetSettingDisplayNamePathSeparator takes the
   handle of an open device or channel and gives the handle codes. */

/* Fills the caller's record with one named setting (the name in any case);
   a wait above 0 first loads the parameters of the feature that owns it,
   blocking up to the wait (ZORV_InfiniteWait and the other waits load
   nothing). The load's end is not reported: when it runs out, or ends
   because the device is closed or shut down, its data stream fails or its
   simulation is removed, the record holds what the library held (see its
   isValueSet). ZORV_ResultCode_InvalidArgument for a NULL pointer or a name
   the device does not have. */
ZORV_API ZORV_ResultCode ZORV_GetSetting(uint32_t hDevice, const char* pSettingName, ZORV_Setting* pDestination,
                                         int64_t maxWaitInMilliseconds);
/* Writes the number of settings the device has. Does not block.
   ZORV_ResultCode_InvalidArgument for NULL. */
ZORV_API ZORV_ResultCode ZORV_GetSettingCount(uint32_t hDevice, uint16_t* pCount);
/* The setting's named values as a JSON object, display text to value (text
   result); the name must match exactly. Does not block.
   ZORV_ResultCode_InvalidArgument for a NULL name or pResultLength, a name
   the device does not have, or a buffer that is too short. */
ZORV_API ZORV_ResultCode ZORV_GetSettingDiscreteValues(uint32_t hDevice, const char* pSettingName, char* pBuffer,
                                                       uint32_t bufferLength, uint32_t* pResultLength);
/* The character between the parts of a setting's display name: '|'. Needs
   no handle and no start-up; never fails. */
ZORV_API char ZORV_GetSettingDisplayNamePathSeparator(void);
/* Copies up to numberOfItems setting records, from sourceStartIndex on, to
   the caller's array (338 bytes apart) and writes how many were copied; a
   start past the end copies none and gives ZORV_ResultCode_Success. Does
   not block.
   ZORV_ResultCode_InvalidArgument for a NULL pointer. */
ZORV_API ZORV_ResultCode ZORV_GetSettings(uint32_t hDevice, uint16_t sourceStartIndex, uint16_t numberOfItems,
                                          ZORV_Setting* pDestination, uint16_t* pNumberOfItemsCopied);
/* Every setting that has a value, as name=value lines or a JSON object
   (text result); read-only settings only when includeReadOnlyItems is not
   0. A value ZORV_SetSetting would refuse (one the controller reports, or
   one a record setter sent as given) is left out, with a Warning line
   naming the setting, so the text always imports again. Does not block.
   ZORV_ResultCode_InvalidArgument for a NULL pResultLength, a format other
   than the two (no length written) or a buffer that is too short. */
ZORV_API ZORV_ResultCode ZORV_GetSettingsAsString(uint32_t hDevice, char* pBuffer, uint32_t bufferLength,
                                                  uint32_t* pResultLength, ZORV_SettingStringFormat requiredFormat,
                                                  uint8_t includeReadOnlyItems);
/* Writes one named setting to the controller at once. Blocks while the
   value is sent (and while parameters load, when none were loaded yet).
   ZORV_ResultCode_InvalidArgument for a NULL pointer, a name the device
   does not have or a value out of range; ZORV_ResultCode_ItemIsReadOnly for
   a read-only setting; the send's failure. A refused name or value (not a
   NULL pointer, not a failed send) logs one Warning line naming the setting
   and why, with the range for a value out of range. */
ZORV_API ZORV_ResultCode ZORV_SetSetting(uint32_t hDevice, const char* pSettingName, const ZORV_Value* pNewValue);
/* Applies a settings text (a JSON object, or name=value lines) as one
   batch: every setting in it is accepted and sent, or none is. A setting
   named more than once is judged at every place it is named, and the last
   value is the one sent. Blocks while the batch is sent.
   ZORV_ResultCode_InvalidArgument for NULL, a line or text of the wrong
   form, an unknown name or a value of the wrong type or out of range;
   ZORV_ResultCode_ItemIsReadOnly for a read-only setting; the send's
   failure. A refused text logs one Warning line, for its first refusal,
   naming the setting and why (the range for a value out of range) or the
   line of the wrong form. */
ZORV_API ZORV_ResultCode ZORV_SetSettingsFromString(uint32_t hDevice, const char* pBuffer);
/* Copies the status item statusItemId as the library last received it;
   asks the controller nothing and does not block.
   ZORV_ResultCode_InvalidArgument for NULL or an item the device does not
   have (the record is untouched). */
ZORV_API ZORV_ResultCode ZORV_GetStatusItem(uint32_t hDevice, ZORV_StatusItemId statusItemId,
                                            ZORV_StatusItem* pDestination);
/* Writes the number of status items the device has. Does not block.
   ZORV_ResultCode_InvalidArgument for NULL. */
ZORV_API ZORV_ResultCode ZORV_GetStatusItemCount(uint32_t hDevice, uint16_t* pCount);
/* Copies up to numberOfItems status items, from sourceStartIndex on in the
   device's order, to the caller's array (29 bytes apart) and writes how many
   were copied; a start past the end copies none. Does not block.
   ZORV_ResultCode_InvalidArgument for a NULL pointer. */
ZORV_API ZORV_ResultCode ZORV_GetStatusItems(uint32_t hDevice, uint16_t sourceStartIndex, uint16_t numberOfItems,
                                             ZORV_StatusItem* pDestination, uint16_t* pNumberOfItemsCopied);
/* Chooses how status reaches the device by the low three bits of newMode
   (ZORV_OperatingMode_StatusPushedByController, _ManualStatusPolling,
   _AutomaticStatusPolling, or _DoNotChangeStatusPollingMode); the other
   bits are ignored. Blocks while the mode's messages are written (and for a
   poll under way when polling stops); calls for one device run one after
   the other, and the last decides the mode. ZORV_ResultCode_InvalidArgument
   for the low bits 3, 5, 6 and 7; ZORV_ResultCode_AllocationError when the
   system refused the polling its thread for longer than the 2 s it is
   asked for, with an Error line naming it. */
ZORV_API ZORV_ResultCode ZORV_SetStatusMode(uint32_t hDevice, ZORV_OperatingMode newMode);
/* Makes the controller send (ZORV_EndOfMoveMessagesMode_Enabled) or stop
   sending (_Disabled) a message when a move ends. Awaits no answer.
   ZORV_ResultCode_InvalidArgument for any other mode (nothing sent);
   ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_SetEndOfMoveMessagesMode(uint32_t hDevice, ZORV_EndOfMoveMessagesMode newMode);
/* Asks every status source of the device for its status, in turn, within
   one wait, and updates the status items. ZORV_ResultCode_Timeout when the
   wait runs out; ZORV_ResultCode_TransportClosed when the device is closed
   or shut down, its data stream fails or its simulation is removed while
   the call waits; ZORV_ResultCode_NotInitialized; the first source's
   failure. */
ZORV_API ZORV_ResultCode ZORV_RequestStatus(uint32_t hDevice, int64_t maxWaitInMilliseconds);
/* Loads every parameter record of the device from the controller, feature
   by feature, blocking up to 2.5 s for each. Stops at the first failure
   other than ZORV_ResultCode_InsufficientFirmware and returns it
   (ZORV_ResultCode_Timeout; ZORV_ResultCode_TransportClosed when the device
   is closed or shut down, its data stream fails or its simulation is
   removed; ZORV_ResultCode_NotInitialized; the send's failure). */
ZORV_API ZORV_ResultCode ZORV_LoadParams(uint32_t hDevice);
/* Asks the controller to save a parameter group (named by the id of the
   message that sets it) in its non-volatile memory; 0 saves every group of
   the device. Awaits no answer. The send's failure. */
ZORV_API ZORV_ResultCode ZORV_PersistParams(uint32_t hDevice, ZORV_ParameterGroupId parameterGroupId);
/* Asks the controller to restore its parameters to their factory defaults;
   the values the library holds are neither cleared nor reloaded (call
   ZORV_LoadParams). Awaits no answer. ZORV_ResultCode_NotInitialized; the
   send's failure. */
ZORV_API ZORV_ResultCode ZORV_RestoreFactoryDefaults(uint32_t hDevice);
/* Writes the firmware version the device last reported and the least its
   product needs; both records are left as they were on any failure. Does
   not block. ZORV_ResultCode_InvalidArgument for a NULL pointer;
   ZORV_ResultCode_FunctionNotSupported for a channel handle. */
ZORV_API ZORV_ResultCode ZORV_GetFirmwareVersionInfo(uint32_t hDevice, ZORV_FirmwareVersion* pDeviceFirmwareVersion,
                                                     ZORV_FirmwareVersion* pRequiredFirmwareVersion);
/* Copies the latest rich response the controller sent for the channel;
   asks nothing and does not block. ZORV_ResultCode_InvalidArgument for
   NULL; ZORV_ResultCode_DataNotLoaded before any has arrived;
   ZORV_ResultCode_NotInitialized. */
ZORV_API ZORV_ResultCode ZORV_GetRichResponse(uint32_t hDevice, ZORV_RichResponse* pRichResponse);
/* Tells the controller that the host disconnects; the handle stays open.
   Awaits no answer. The send's failure. */
ZORV_API ZORV_ResultCode ZORV_Disconnect(uint32_t hDevice);
/* Tells the controller that the host will not program its flash memory.
   Awaits no answer. ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_SendNoFlashProgramming(uint32_t hDevice);
/* Tells the controller that the host allows flash programming again.
   Awaits no answer. ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_SendYesFlashProgramming(uint32_t hDevice);
/* Converts a value in device units (the controller's counts) of the
   quantity scaleType to the channel's physical unit, which *pUnit receives.
   Does not block; the outputs are written only on success.
   ZORV_ResultCode_InvalidArgument for a NULL pointer; ZORV_ResultCode_Fail
   when the channel has no converter for scaleType (no stage set yet, or a
   quantity it does not serve). */
ZORV_API ZORV_ResultCode ZORV_ConvertFromDeviceToPhysical(uint32_t hDevice, ZORV_ScaleType scaleType,
                                                          int64_t deviceValue, double* pPhysicalValue,
                                                          ZORV_Unit* pUnit);
/* Converts a physical value in unit to the nearest device count (halves
   away from zero, saturating at the ends of the range). Does not block;
   the output is written only on success. ZORV_ResultCode_InvalidArgument
   for NULL or a unit other than the channel's for scaleType;
   ZORV_ResultCode_Fail when the channel has no converter for scaleType. */
ZORV_API ZORV_ResultCode ZORV_ConvertFromPhysicalToDevice(uint32_t hDevice, ZORV_ScaleType scaleType, ZORV_Unit unit,
                                                          double physicalValue, int64_t* pDeviceValue);
/* Writes the physical unit the channel converts scaleType to. Does not
   block; written only on success. ZORV_ResultCode_InvalidArgument for NULL;
   ZORV_ResultCode_Fail when the channel has no converter for scaleType. */
ZORV_API ZORV_ResultCode ZORV_GetPreferredPhysicalUnit(uint32_t hDevice, ZORV_ScaleType scaleType, ZORV_Unit* pUnit);

/* ---- Motion, stage and calibration ----

   Every call below takes the handle of an open device or channel and gives
   the handle codes. A move or home waits for its completion: ZORV_NoWait
   starts it and returns at once, ZORV_InfiniteWait waits without limit. The
   wait ends with ZORV_ResultCode_Success when the controller reports the
   move complete (for a home, homed); ZORV_ResultCode_Timeout when the limit
   passes (the move goes on in the controller); ZORV_ResultCode_Fail, with a
   Warning "The move stopped before it completed" in the log, when the
   channel reports the move stopped first (ZORV_Stop on any thread, or the
   controller itself); ZORV_ResultCode_TransportClosed as soon as no answer
   can come (the device closed or shut down, its data stream failed, its
   simulation removed). Moves give ZORV_ResultCode_ConnectedProductNotSet,
   and send nothing, while no stage (connected product) is set. */

/* Homes the channel and waits up to maxWaitInMilliseconds for it to report
   homed, as the rules above say. ZORV_ResultCode_ConnectedProductNotSet;
   ZORV_ResultCode_Timeout; ZORV_ResultCode_Fail when the channel reports the
   move stopped first; ZORV_ResultCode_TransportClosed;
   ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_Home(uint32_t hDevice, int64_t maxWaitInMilliseconds);
/* Starts the move mode names and waits up to maxWaitInMilliseconds for it to
   complete: param is the position (ZORV_MoveMode_Absolute) or distance
   (ZORV_MoveMode_Relative) in device units and is ignored by the other
   modes; the jog modes make one jog as the jog parameters set it up; the
   continuous moves (ZORV_MoveMode_ContinuousForward and _Reverse) run until
   stopped and never wait (maxWaitInMilliseconds is ignored); every other
   mode waits as the rules above say. An active stage calibration corrects
   an absolute position. ZORV_ResultCode_InvalidArgument for a mode above
   ZORV_MoveMode_JogReverse; ZORV_ResultCode_ConnectedProductNotSet;
   ZORV_ResultCode_Timeout; ZORV_ResultCode_Fail when the channel reports the
   move stopped first; ZORV_ResultCode_TransportClosed;
   ZORV_ResultCode_NotInitialized; the calibration's or the send's
   failure. */
ZORV_API ZORV_ResultCode ZORV_Move(uint32_t hDevice, ZORV_MoveMode mode, int32_t param, int64_t maxWaitInMilliseconds);
/* Stops the channel, at once or along its profile, and waits up to
   maxWaitInMilliseconds for it to report stopped; sent whether or not a
   stage is set. The stopped report also ends the waits of the channel's
   moves and homes (they give ZORV_ResultCode_Fail); this wait is never
   ended with a failure by another stop. ZORV_ResultCode_Success when the
   channel reports stopped (whichever stop made it);
   ZORV_ResultCode_Timeout when the limit passes;
   ZORV_ResultCode_TransportClosed as soon as no answer can come (see Waits
   at the top); ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_Stop(uint32_t hDevice, ZORV_StopMode mode, int64_t maxWaitInMilliseconds);
/* Downloads a time-positions array for a synchronised move of a multi-axis
   controller. Awaits no answer. ZORV_ResultCode_InvalidArgument (nothing
   sent) for NULL, more points than the controller takes, a message over
   65535 data bytes, or points without point data;
   ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_SetMoveSyncArray(uint32_t hDevice, const ZORV_MoveSyncArray* pParams);
/* Sends the synchronised-move parameters as they are. Awaits no answer.
   ZORV_ResultCode_InvalidArgument for NULL; ZORV_ResultCode_NotInitialized;
   the send's failure. */
ZORV_API ZORV_ResultCode ZORV_SetMoveSyncParams(uint32_t hDevice, const ZORV_MoveSyncParams* pParams);
/* Starts the synchronised move of the downloaded arrays. Awaits no answer.
   ZORV_ResultCode_InvalidArgument for NULL; ZORV_ResultCode_NotInitialized;
   the send's failure. */
ZORV_API ZORV_ResultCode ZORV_MoveSyncStart(uint32_t hDevice, const ZORV_MoveSyncStartParams* pParams);
/* Makes the controller (for a rack bay, the rack on its behalf) identify
   itself, typically by flashing its display. Awaits no answer. The send's
   failure. */
ZORV_API ZORV_ResultCode ZORV_Identify(uint32_t hDevice);
/* Makes the bay at channelNumber of a rack identify itself. Awaits no
   answer.
   ZORV_ResultCode_FunctionNotSupported for a product without rack bays; the
   send's failure. */
ZORV_API ZORV_ResultCode ZORV_RackIdentify(uint32_t hDevice, uint8_t channelNumber);
/* Reads the device's stage calibration file and makes it correct absolute
   positions (raising ZORV_NotificationId_CalibrationChanged); blocks on the
   file system. ZORV_ResultCode_CalibrationFileNotPresent without a file;
   ZORV_ResultCode_InvalidArgument when it cannot be opened;
   ZORV_ResultCode_DataNotLoaded for a file with fewer than 2 points or a
   column that decreases; ZORV_ResultCode_ConnectedProductNotSet;
   ZORV_ResultCode_NotInitialized. */
ZORV_API ZORV_ResultCode ZORV_ActivateCalibration(uint32_t hDevice);
/* Stops correcting positions (raising ZORV_NotificationId_CalibrationChanged
   when a calibration was active). ZORV_ResultCode_NotInitialized. */
ZORV_API ZORV_ResultCode ZORV_DeactivateCalibration(uint32_t hDevice);
/* Writes ZORV_CalibrationState_Active while a calibration is active, else
   _Inactive when the device's calibration file exists and _NoFile when not;
   takes no wait but looks at the file system.
   ZORV_ResultCode_InvalidArgument for NULL; ZORV_ResultCode_Fail (nothing
   written) when the user's folder cannot be found. */
ZORV_API ZORV_ResultCode ZORV_GetCalibrationState(uint32_t hDevice, ZORV_CalibrationState* pState);
/* Copies the stage's name and its zero. A rule of its own: no length is
   returned, and a buffer shorter than the name plus one gives
   ZORV_ResultCode_InvalidArgument (also when no stage is set); otherwise the
   name is copied ("" without a stage) and the answer is
   ZORV_ResultCode_Success, or ZORV_ResultCode_ConnectedProductNotSet without
   a stage. ZORV_ResultCode_InvalidArgument for NULL. Does not block. */
ZORV_API ZORV_ResultCode ZORV_GetConnectedProduct(uint32_t hDevice, char* pBuffer, uint32_t bufferLength);
/* Copies the whole record of the stage. Does not block.
   ZORV_ResultCode_InvalidArgument for NULL;
   ZORV_ResultCode_ConnectedProductNotSet while none is set. */
ZORV_API ZORV_ResultCode ZORV_GetConnectedProductInfo(uint32_t hDevice, ZORV_ConnectedProductInfo* pProductInfo);
/* The names of the stages and actuators the device supports, in catalogue
   order, joined by "," (text result). Does not block.
   ZORV_ResultCode_InvalidArgument for a NULL pResultLength or a buffer that
   is too short; ZORV_ResultCode_NotInitialized. */
ZORV_API ZORV_ResultCode ZORV_GetConnectedProductsSupported(uint32_t hDevice, char* pBuffer, uint32_t bufferLength,
                                                            uint32_t* pResultLength);
/* Selects a stage by its exact catalogue name: tells the controller its
   actuator type, makes it the connected product (raising
   ZORV_NotificationId_ConnectedProductChanged) and applies its default
   settings; blocks while these are sent, and stops at the first failure
   without undoing earlier steps. ZORV_ResultCode_InvalidArgument for NULL;
   ZORV_ResultCode_ConnectedProductNotSupported for a name the device does
   not support; ZORV_ResultCode_NotInitialized; the failing step's code. */
ZORV_API ZORV_ResultCode ZORV_SetConnectedProduct(uint32_t hDevice, const char* pProductName);
/* Makes a stage described by the caller's record the connected product and
   sets the channel's unit conversion for it (raising
   ZORV_NotificationId_ConnectedProductChanged); a record named like the
   stage already set changes nothing. Sends nothing.
   ZORV_ResultCode_InvalidArgument for NULL or an empty name; the
   converters' code when they refuse the record (the stage is set all the
   same). */
ZORV_API ZORV_ResultCode ZORV_SetConnectedProductInfo(uint32_t hDevice, const ZORV_ConnectedProductInfo* pProductInfo);
/* Tells the controller which actuator type is attached; awaits no answer.
   ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_SetActuatorType(uint32_t hDevice, uint16_t actuatorType);

/* ---- Piezo amplifier channels ----
   The channels of the benchtop piezo controllers (the single-channel unit
   and each bay of the rack, never the rack's own handle) and of the compact
   strain-gauge controller. Values are device units: 32767 stands for the
   channel's maximum output voltage or maximum travel.
   The getters below follow the getter codes: with a pointer and ZORV_NoWait
   the cached value (ZORV_ResultCode_DataNotLoaded while none arrived;
   nothing sent); otherwise the request and its wait (ZORV_ResultCode_Timeout
   when it runs out), then the copy, none for a NULL pointer (which only
   asks); ZORV_ResultCode_NotInitialized before the device is connected.
   The setters send without waiting for an answer and, unless their comment
   says otherwise, cache what they sent: the setter codes are
   ZORV_ResultCode_InvalidArgument for a NULL record (before the handle is
   looked at), ZORV_ResultCode_NotInitialized and the send's failure. */

/* Reads the strain-gauge controller's front-panel parameters. The getter
   codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetPrewenMmiParams(uint32_t hDevice, ZORV_PZ_PrewenMmiParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the strain-gauge controller's front-panel parameters as given. The
   setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetPrewenMmiParams(uint32_t hDevice, const ZORV_PZ_PrewenMmiParams* pParams);
/* Reads the strain-gauge controller's input and output settings. The getter
   codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetPrewenIoSettingsParams(uint32_t hDevice, ZORV_PZ_PrewenIoSettingsParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the strain-gauge controller's input and output settings as given;
   a new voltage range also rescales the channel's voltage conversion. The
   setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetPrewenIoSettingsParams(uint32_t hDevice, const ZORV_PZ_PrewenIoSettingsParams* pParams);
/* Reads the strain-gauge controller's I/O trigger parameters. The getter
   codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetPrewenIoTriggerParams(uint32_t hDevice, ZORV_PZ_PrewenIoTriggerParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the strain-gauge controller's I/O trigger parameters as given. The
   setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetPrewenIoTriggerParams(uint32_t hDevice, const ZORV_PZ_PrewenIoTriggerParams* pParams);
/* Reads the channel's output voltage range. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetMaxOutputVoltageParams(uint32_t hDevice, ZORV_PZ_MaxOutputVoltageParams* pParams, int64_t maxWaitInMilliseconds);
/* Sets the channel's output voltage range (tenths of a volt): sent and
   cached as a record with the value first and zero after it, and passed to
   the channel's voltage conversion. ZORV_ResultCode_NotInitialized; the
   send's failure. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetMaxOutputVoltage(uint32_t hDevice, uint16_t newMaxOutputVoltageParams);
/* Reads the channel's maximum travel (tenths of a micrometre). The getter
   codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetMaxTravel(uint32_t hDevice, uint16_t* pMaxTravel, int64_t maxWaitInMilliseconds);
/* Sets the channel's maximum travel, which also rescales its position
   conversion. ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetMaxTravel(uint32_t hDevice, uint16_t newMaxTravel);
/* Reads the channel's output voltage. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetOutputVoltage(uint32_t hDevice, int16_t* pOutputVoltage, int64_t maxWaitInMilliseconds);
/* Commands the channel's output voltage (open loop). ZORV_ResultCode_NotInitialized;
   the send's failure. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOutputVoltage(uint32_t hDevice, int16_t newOutputVoltage);
/* Reads which inputs drive the output voltage. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetOutputVoltageControlSourceParams(uint32_t hDevice, ZORV_PZ_OutputVoltageControlSourceParams* pParams, int64_t maxWaitInMilliseconds);
/* Chooses which inputs drive the output voltage. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOutputVoltageControlSourceParams(uint32_t hDevice, const ZORV_PZ_OutputVoltageControlSourceParams* pParams);
/* Sends one sample of the waveform lookup table; not cached. The setter
   codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOutputWaveformLookupTableSample(uint32_t hDevice, const ZORV_PZ_OutputWaveformLookupTableSample* pSample);
/* Reads the waveform output parameters back from the controller (the
   compact controllers only). The getter codes; what ZORV_NoWait returns
   changes only when a reply arrives, not when parameters are written. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetOutputWaveformParams(uint32_t hDevice, ZORV_PZ_OutputWaveformParams* pParams, int64_t maxWaitInMilliseconds);
/* Sends the waveform output parameters; not cached. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOutputWaveformParams(uint32_t hDevice, const ZORV_PZ_OutputWaveformParams* pParams);
/* Starts the waveform output; returns once the message is sent. The call
   line shows the handle alone. ZORV_ResultCode_NotInitialized; the send's
   failure. */
ZORV_API ZORV_ResultCode ZORV_PZ_StartOutputWaveform(uint32_t hDevice);
/* Stops the waveform output, as ZORV_PZ_StartOutputWaveform. */
ZORV_API ZORV_ResultCode ZORV_PZ_StopOutputWaveform(uint32_t hDevice);
/* Reads the channel's position. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetPosition(uint32_t hDevice, int16_t* pPosition, int64_t maxWaitInMilliseconds);
/* Commands the channel's position (closed loop); nothing is cached.
   ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetPosition(uint32_t hDevice, int16_t newPosition);
/* Reads whether the channel runs in open or closed loop. The getter
   codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetPositionControlMode(uint32_t hDevice, ZORV_PZ_PositionControlMode* pPositionControlMode, int64_t maxWaitInMilliseconds);
/* Sets open or closed loop and, unless the verification wait is ZORV_NoWait,
   reads the mode back, blocking up to the product's settle time and the
   wait. ZORV_ResultCode_DeviceNotSupported (nothing sent) for a mode the
   product does not list; ZORV_ResultCode_VerificationFailure when the read
   back fails; ZORV_ResultCode_Fail when it shows another mode;
   ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetPositionControlMode(uint32_t hDevice, ZORV_PZ_PositionControlMode newPositionControlMode, int64_t verificationMaxWaitInMilliseconds);
/* Reads the position loop constants. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetPositionLoopParams(uint32_t hDevice, ZORV_PZ_PositionLoopParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the position loop constants as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetPositionLoopParams(uint32_t hDevice, const ZORV_PZ_PositionLoopParams* pParams);
/* Reads the output voltage slew rates. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetSlewRateParams(uint32_t hDevice, ZORV_PZ_SlewRateParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the output voltage slew rates as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetSlewRateParams(uint32_t hDevice, const ZORV_PZ_SlewRateParams* pParams);
/* Copies the channel's latest status. Where the product lets it ask (not
   the benchtop controllers, whose status is pushed), a wait other than
   ZORV_NoWait sends a status request first and waits for it; a NULL
   pointer then returns that request's result (0 when nothing was sent).
   ZORV_ResultCode_DataNotLoaded until a status has arrived;
   ZORV_ResultCode_InternalError when the channel keeps no status;
   ZORV_ResultCode_NotInitialized. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetStatus(uint32_t hDevice, ZORV_PZ_Status* pPiezoStatus, int64_t maxWaitInMilliseconds);
/* Reads the channel's status bits on their own. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetStatusBits(uint32_t hDevice, ZORV_PZ_StatusBit* pPiezoStatusBits, int64_t maxWaitInMilliseconds);
/* Zeroes the channel. With ZORV_NoWait it returns once the message is
   sent; otherwise it blocks, checking the status after 400 ms and every
   50 ms after, until the status shows zeroed and not zeroing
   (ZORV_InfiniteWait: only then), or gives ZORV_ResultCode_Timeout once the
   wait has passed. The status must keep arriving meanwhile.
   ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetZero(uint32_t hDevice, int64_t maxWaitInMilliseconds);

/* ---- Inertial piezo motor channels ----
   The getters below follow the getter codes: with a pointer and
   ZORV_NoWait the cached value (ZORV_ResultCode_DataNotLoaded while none
   arrived; nothing sent); otherwise the request and its wait
   (ZORV_ResultCode_Timeout when it runs out), then the copy, none for a
   NULL pointer; ZORV_ResultCode_NotInitialized before the device is
   connected. The moves, homes, stops and jogs of these channels are the
   general motion calls and wait as the motion rules say: a move or home
   waiting for its completion (absolute, relative, to the programmed
   position, jog, move start), and a pulse-parameter acquisition, ends with
   ZORV_ResultCode_Fail and the Warning "The move stopped before it
   completed" when its own channel reports the move stopped (ZORV_Stop of
   that channel on any thread); a stop of another channel or axis ends
   nothing; every wait ends with ZORV_ResultCode_TransportClosed when the
   device can no longer answer (closed, its data stream failed, its
   simulation removed). The synchronised move of the three-axis controller starts
   without a wait (ZORV_MoveSyncStart), so there is none to end. */

/* Reads the status of an inertial motor channel (request 0x08E0, answered by
   the channel's status update). The getter codes;
   ZORV_ResultCode_InternalError when the channel keeps no status. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetStatus(uint32_t hDevice, ZORV_PZIM_Status* pPiezoInertialMotorStatus, int64_t maxWaitInMilliseconds);
/* Reads the channel's conversion factor. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetConversionFactors(uint32_t hDevice, uint32_t* pPiezoInertialMotorConversionFactors, int64_t maxWaitInMilliseconds);
/* Reads the channel's current position (device units). The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetCurrentPosition(uint32_t hDevice, int32_t* pCurrentPosition, int64_t maxWaitInMilliseconds);
/* Reads the channel's drive operation parameters. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetDriveOperationsParams(uint32_t hDevice, ZORV_PZIM_DriveOperationsParams* pPiezoInertialMotorDriveOperationsParams, int64_t maxWaitInMilliseconds);
/* Writes the drive operation parameters as given (no range check) and
   caches them without waiting for an answer. ZORV_ResultCode_InvalidArgument
   for NULL; ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetDriveOperationsParams(uint32_t hDevice, const ZORV_PZIM_DriveOperationsParams* pPiezoInertialMotorDriveOperationsParams);

/* The stage controllers' own blocks. Getters: with a record and a wait of
   0 (ZORV_NoWait) the cached record, ZORV_ResultCode_DataNotLoaded while
   none arrived; otherwise they ask the controller and block up to the wait
   (-1 without limit): ZORV_ResultCode_Timeout when it runs out, a NULL
   record only asks; ZORV_ResultCode_NotInitialized before the channel is
   connected; ZORV_ResultCode_FunctionNotSupported where the handle's module
   has no such block. Setters write the record as given (no range check) and
   cache it without waiting for an answer: ZORV_ResultCode_InvalidArgument
   for NULL; ZORV_ResultCode_NotInitialized; the send's failure. */
/* Reads whether abnormal move detection is on. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetAbnormalMoveDetectionParams(uint32_t hDevice, ZORV_PZIM_AbnormalMoveDetectionParams* pAbnormalMoveDetectionParams, int64_t maxWaitInMilliseconds);
/* Switches abnormal move detection. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetAbnormalMoveDetectionParams(uint32_t hDevice, const ZORV_PZIM_AbnormalMoveDetectionParams* pAbnormalMoveDetectionParams);
/* Reads the amplifier output mode and levels. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetAmplifierOutputParams(uint32_t hDevice, ZORV_PZIM_AmplifierOutputParams* pPiezoInertialMotorAmplifierOutputParams, int64_t maxWaitInMilliseconds);
/* Writes the amplifier output mode and levels. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetAmplifierOutputParams(uint32_t hDevice, const ZORV_PZIM_AmplifierOutputParams* pPiezoInertialMotorAmplifierOutputParams);
/* Reads the preset closed-loop position. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetClosedLoopMoveParams(uint32_t hDevice, ZORV_PZIM_ClosedLoopMoveParams* pPiezoInertialMotorClosedLoopMoveParams, int64_t maxWaitInMilliseconds);
/* Writes the preset closed-loop position. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetClosedLoopMoveParams(uint32_t hDevice, const ZORV_PZIM_ClosedLoopMoveParams* pPiezoInertialMotorClosedLoopMoveParams);
/* Reads the closed-loop control parameters. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetClosedLoopParams(uint32_t hDevice, ZORV_PZIM_ClosedLoopParams* pPiezoInertialMotorClosedLoopParams, int64_t maxWaitInMilliseconds);
/* Writes the closed-loop control parameters. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetClosedLoopParams(uint32_t hDevice, const ZORV_PZIM_ClosedLoopParams* pPiezoInertialMotorClosedLoopParams);
/* Reads the controller's IPv4 set-up. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetEthernetParams(uint32_t hDevice, ZORV_PZIM_EthernetParams* pPiezoInertialMotorEthernetParams, int64_t maxWaitInMilliseconds);
/* Writes the controller's IPv4 set-up; the mode and addresses are sent
   unexamined. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetEthernetParams(uint32_t hDevice, const ZORV_PZIM_EthernetParams* pPiezoInertialMotorEthernetParams);
/* Reads the external trigger mode. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetExternalTriggerConfig(uint32_t hDevice, ZORV_PZIM_ExternalTriggerConfig* pPiezoInertialMotorExternalTriggerConfig, int64_t maxWaitInMilliseconds);
/* Writes the external trigger mode (a mode above 6 is sent as it is); the
   call line shows the mode by name. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetExternalTriggerConfig(uint32_t hDevice, const ZORV_PZIM_ExternalTriggerConfig* newExternalTriggerConfig);
/* Reads the external trigger distances, positions and analog scaling. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetExternalTriggerParams(uint32_t hDevice, ZORV_PZIM_ExternalTriggerParams* pPiezoInertialMotorExternalTriggerParams, int64_t maxWaitInMilliseconds);
/* Writes the external trigger distances, positions and analog scaling. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetExternalTriggerParams(uint32_t hDevice, const ZORV_PZIM_ExternalTriggerParams* pPiezoInertialMotorExternalTriggerParams);

/* The blocks of the compact inertial controllers and the stage jog. Setters
   send the record without waiting for an answer and cache it;
   ZORV_ResultCode_InvalidArgument for NULL; ZORV_ResultCode_NotInitialized;
   the send's failure. */
/* Reads the channel's panel (joystick, preset positions, brightness). The
   getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetTesselMmiParams(uint32_t hDevice, ZORV_PZIM_TesselMmiParams* pPiezoInertialMotorTesselMmiParams, int64_t maxWaitInMilliseconds);
/* Writes the panel as given (no range check). The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetTesselMmiParams(uint32_t hDevice, const ZORV_PZIM_TesselMmiParams* pPiezoInertialMotorTesselMmiParams);
/* Reads the compact channel's jog parameters. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetTesselJogParams(uint32_t hDevice, ZORV_PZIM_TesselJogParams* pPiezoInertialMotorTesselJogParams, int64_t maxWaitInMilliseconds);
/* Writes the compact channel's jog parameters as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetTesselJogParams(uint32_t hDevice, const ZORV_PZIM_TesselJogParams* pPiezoInertialMotorTesselJogParams);
/* Reads which output channel of the unit is active. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetTesselChannelEnableMode(uint32_t hDevice, ZORV_PZIM_TesselChannelEnableMode* pPiezoInertialMotorTesselChannelEnableMode, int64_t maxWaitInMilliseconds);
/* Selects the active output channel; ZORV_ResultCode_InvalidArgument (nothing
   sent) for a mode the unit does not support; ZORV_ResultCode_NotInitialized;
   the send's failure. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetTesselChannelEnableMode(uint32_t hDevice, ZORV_PZIM_TesselChannelEnableMode PiezoInertialMotorTesselChannelEnableMode);
/* Reads the channel's feedback signal parameters. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetTesselFeedbackSignalParams(uint32_t hDevice, ZORV_PZIM_TesselFeedbackSignalParams* pPiezoInertialMotorTesselFeedbackSignalParams, int64_t maxWaitInMilliseconds);
/* Writes the feedback signal parameters as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetTesselFeedbackSignalParams(uint32_t hDevice, const ZORV_PZIM_TesselFeedbackSignalParams* pPiezoInertialMotorTesselFeedbackSignalParams);
/* Reads the unit's two trigger I/O lines. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetTesselIoTriggerParams(uint32_t hDevice, ZORV_PZIM_TesselIoTriggerParams* pPiezoInertialMotorTesselIoTriggerParams, int64_t maxWaitInMilliseconds);
/* Writes the trigger I/O lines; ZORV_ResultCode_InvalidArgument (nothing
   sent) when either line's mode is one the unit does not support; else the
   setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetTesselIoTriggerParams(uint32_t hDevice, const ZORV_PZIM_TesselIoTriggerParams* pPiezoInertialMotorTesselIoTriggerParams);
/* Reads the channel's trigger-output pulse train. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetTesselTriggerParams(uint32_t hDevice, ZORV_PZIM_TesselTriggerParams* pPiezoInertialMotorTesselTriggerParams, int64_t maxWaitInMilliseconds);
/* Writes the trigger-output pulse train as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetTesselTriggerParams(uint32_t hDevice, const ZORV_PZIM_TesselTriggerParams* pPiezoInertialMotorTesselTriggerParams);
/* Reads the stage channel's jog parameters. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetJogParams(uint32_t hDevice, ZORV_PZIM_JogParams* pPiezoInertialMotorJogParams, int64_t maxWaitInMilliseconds);
/* Writes the stage channel's jog parameters as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetJogParams(uint32_t hDevice, const ZORV_PZIM_JogParams* pPiezoInertialMotorJogParams);
/* Reads the hard-limit switch modes; no device offers them today, so an open
   handle gives ZORV_ResultCode_FunctionNotSupported. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetLimitSwitchParams(uint32_t hDevice, ZORV_PZIM_LimitSwitchParams* pPiezoInertialMotorLimitSwitchParams, int64_t maxWaitInMilliseconds);
/* Writes the hard-limit switch modes (modes 6 and 128 refused); as the
   getter, ZORV_ResultCode_FunctionNotSupported on every open handle. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetLimitSwitchParams(uint32_t hDevice, const ZORV_PZIM_LimitSwitchParams* pPiezoInertialMotorLimitSwitchParams);
/* Reads the stage channel's preset open-loop position. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetOpenLoopMoveParams(uint32_t hDevice, ZORV_PZIM_OpenLoopMoveParams* pPiezoInertialMotorOpenLoopMoveParams, int64_t maxWaitInMilliseconds);
/* Writes the preset open-loop position as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetOpenLoopMoveParams(uint32_t hDevice, const ZORV_PZIM_OpenLoopMoveParams* pPiezoInertialMotorOpenLoopMoveParams);
/* Reads the channel's two position counters. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetPositionCounts(uint32_t hDevice, ZORV_PZIM_PositionCounts* pPiezoInertialMotorPositionCounts, int64_t maxWaitInMilliseconds);
/* Writes the two position counters as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetPositionCounts(uint32_t hDevice, const ZORV_PZIM_PositionCounts* pPiezoInertialMotorPositionCounts);
/* Tells the unit which stage family is attached (write only: there is no
   getter). The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_SetStageSelectParams(uint32_t hDevice, const ZORV_PZIM_StageSelectParams* pPiezoInertialMotorStageSelectParams);
/* Reads the position the stage channel's trigger targets (device units). The
   getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZIM_GetTriggerTargetPosition(uint32_t hDevice, int32_t* pTriggerTargetPosition, int64_t maxWaitInMilliseconds);
/* Has the stage channel acquire its pulse parameters and blocks up to the
   wait for the end: ZORV_ResultCode_ConnectedProductNotSet (nothing sent)
   without a stage; ZORV_ResultCode_NotInitialized; the send's failure;
   ZORV_ResultCode_Timeout when the wait runs out; ZORV_ResultCode_Fail, with
   the Warning "The move stopped before it completed", when the channel
   reports it stopped first (ZORV_Stop of that channel ends the acquisition);
   ZORV_ResultCode_TransportClosed when the device can no longer answer. */
ZORV_API ZORV_ResultCode ZORV_PZIM_PulseParaAcquire(uint32_t hDevice, int64_t maxWaitInMilliseconds);

/* ---- Beam tracking ----
   The compact optical tracking controller's main unit (device type 27);
   its two axis handles and every other device give
   ZORV_ResultCode_FunctionNotSupported. The getters below follow the getter
   codes: with a pointer and ZORV_NoWait the cached record
   (ZORV_ResultCode_DataNotLoaded while none arrived; nothing sent);
   otherwise the request and its wait (ZORV_ResultCode_Timeout when it runs
   out), then the copy, none for a NULL pointer (which only asks);
   ZORV_ResultCode_NotInitialized before the device is connected. The
   setters send without waiting for an answer and, unless their comment says
   otherwise, cache what they sent: the setter codes are
   ZORV_ResultCode_InvalidArgument for a NULL record (before the handle is
   looked at), ZORV_ResultCode_NotInitialized and the send's failure. */

/* Reads the tracking mode (state and sub-mode). The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseMode(uint32_t hDevice, ZORV_PZ_OrbisenseMode* pParams, int64_t maxWaitInMilliseconds);
/* Asks for a tracking mode; any value is sent as given, and one of the five
   named modes is also cached as the mode it stands for.
   ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseMode(uint32_t hDevice, ZORV_PZ_SetOrbisenseModeType type);
/* Copies the latest tracking status, after asking for it unless the wait is
   ZORV_NoWait. The getter codes; ZORV_ResultCode_InternalError when the
   device keeps no tracking status. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseStatus(uint32_t hDevice, ZORV_PZ_OrbisenseStatus* pParams, int64_t maxWaitInMilliseconds);
/* Reads the tracking status bits on their own. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseStatusBitsParams(uint32_t hDevice, ZORV_PZ_OrbisenseStatusBitsParams* pParams, int64_t maxWaitInMilliseconds);
/* Reads the scanning circle's parameters. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseCircleParams(uint32_t hDevice, ZORV_PZ_OrbisenseCircleParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the scanning circle's parameters as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseCircleParams(uint32_t hDevice, const ZORV_PZ_OrbisenseCircleParams* pParams);
/* Reads the feedback source. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseFeedbackSource(uint32_t hDevice, ZORV_PZ_OrbisenseFeedbackSource* pOrbisenseFeedbackSource, int64_t maxWaitInMilliseconds);
/* Sets the feedback source; any value is sent and cached as given.
   ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseFeedbackSource(uint32_t hDevice, ZORV_PZ_OrbisenseFeedbackSource newOrbisenseFeedbackSource);
/* Reads how the amplifier input ranges. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseTiaRangeParams(uint32_t hDevice, ZORV_PZ_OrbisenseTiaRangeParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes how the amplifier input ranges, as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseTiaRangeParams(uint32_t hDevice, const ZORV_PZ_OrbisenseTiaRangeParams* pParams);
/* Reads the phase compensation of both axes. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisensePhaseCompensationParams(uint32_t hDevice, ZORV_PZ_OrbisensePhaseCompensationParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the phase compensation of both axes as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisensePhaseCompensationParams(uint32_t hDevice, const ZORV_PZ_OrbisensePhaseCompensationParams* pParams);
/* Reads the two trigger I/O lines' configuration. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetNesbinIoTriggerParams(uint32_t hDevice, ZORV_PZ_NesbinIoTriggerParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the two trigger I/O lines' configuration as given. The setter
   codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetNesbinIoTriggerParams(uint32_t hDevice, const ZORV_PZ_NesbinIoTriggerParams* pParams);
/* Reads the circle's home position. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseCircleHomePositionParams(uint32_t hDevice, ZORV_PZ_OrbisenseCircleHomePositionParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the circle's home position as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseCircleHomePositionParams(uint32_t hDevice, const ZORV_PZ_OrbisenseCircleHomePositionParams* pParams);
/* Moves the circle to its home position; returns once the message is sent.
   ZORV_ResultCode_InternalError (not ZORV_ResultCode_NotInitialized) before
   the device is connected; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_PZ_OrbisenseMoveToCircleHomePosition(uint32_t hDevice);
/* Reads the tracking loop gain. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseGainParams(uint32_t hDevice, ZORV_PZ_OrbisenseGainParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the tracking loop gain as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseGainParams(uint32_t hDevice, const ZORV_PZ_OrbisenseGainParams* pParams);
/* Reads the track threshold. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseTrackThreshold(uint32_t hDevice, ZORV_PZ_OrbisenseTrackThresholdParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the track threshold as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseTrackThreshold(uint32_t hDevice, const ZORV_PZ_OrbisenseTrackThresholdParams* pParams);
/* Reads the bit-packed I/O settings, one byte per setting. The getter
   codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseUlvaroIoSettings(uint32_t hDevice, ZORV_PZ_OrbisenseUlvaroIoSettings* pParams, int64_t maxWaitInMilliseconds);
/* Writes the I/O settings, packed into the controller's bits. The setter
   codes; ZORV_ResultCode_DeviceNotSupported (nothing sent) for an option
   the controller variant lacks. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseUlvaroIoSettings(uint32_t hDevice, const ZORV_PZ_OrbisenseUlvaroIoSettings* pParams);
/* Reads the front-panel parameters. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetNesbinMmiParams(uint32_t hDevice, ZORV_PZ_NesbinMmiParams* pParams, int64_t maxWaitInMilliseconds);
/* Writes the front-panel parameters as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetNesbinMmiParams(uint32_t hDevice, const ZORV_PZ_NesbinMmiParams* pParams);
/* Empties the scan queue and starts an X/Y scan; returns once the message is
   sent. Each scan record the controller sends is queued and announced with
   ZORV_NotificationId_NesbinScanDataReceived. ZORV_ResultCode_NotInitialized;
   the send's failure. */
ZORV_API ZORV_ResultCode ZORV_PZ_StartNesbinScan(uint32_t hDevice);
/* Stops the X/Y scan; records already queued stay there.
   ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_PZ_StopNesbinScan(uint32_t hDevice);
/* Takes the oldest queued scan record out of the queue. Never waits and
   sends nothing, whatever the wait: ZORV_ResultCode_DataNotLoaded at once
   when the queue is empty; ZORV_ResultCode_InvalidArgument for a NULL
   pointer (the queue is left as it is); ZORV_ResultCode_NotInitialized. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetNesbinScanData(uint32_t hDevice, ZORV_PZ_NesbinScanData* pParams, int64_t maxWaitInMilliseconds);
/* Reads the circle diameter lookup table. The getter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_GetOrbisenseCircleDiameterLookupTable(uint32_t hDevice, ZORV_PZ_OrbisenseCircleDiameterLookupTable* pParams, int64_t maxWaitInMilliseconds);
/* Writes the circle diameter lookup table as given. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseCircleDiameterLookupTable(uint32_t hDevice, const ZORV_PZ_OrbisenseCircleDiameterLookupTable* pParams);
/* Has the controller save its tracking settings, sending the record byte
   for byte; nothing is cached. The setter codes. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseEEPROMParams(uint32_t hDevice, const ZORV_PZ_OrbisenseEEPROMParams* pParams);
/* Sets the circle diameter (low byte, then high byte); nothing is cached.
   ZORV_ResultCode_NotInitialized; the send's failure. */
ZORV_API ZORV_ResultCode ZORV_PZ_SetOrbisenseCircleDiameter(uint32_t hDevice, uint16_t newCircleDiameter);

/* ---- Simulations ---- */

/* Creates the simulated controller a JSON description names (for example
   {"PartNumber": "DADAZA", "SerialNumber": 27000001, "ActuatorType": "Q5KA"})
   and adds it, with its channels, to the device list; blocks while it is
   built and announced. ZORV_ResultCode_InvalidArgument for NULL, and
   when two of its serial numbers (the controller's and its channels') are
   the same or one is already a simulated device's (nothing is added; a
   description with the serial number of a simulated controller replaces
   that controller whole); ZORV_ResultCode_SimulationCreationError when the
   text is not a JSON
   object or describes no controller that can be simulated (nothing is
   added); ZORV_ResultCode_AllocationError when the system refused the
   simulation its thread for longer than the 2 s it is asked for, with an
   Error line naming it (nothing is added); ZORV_ResultCode_StartRequired
   while not started. */
ZORV_API ZORV_ResultCode ZORV_CreateSimulation(const char* pDescription);

/* Removes the simulation whose "SerialNumber" the JSON description gives,
   with its channels, from the device list; blocks while it goes.
   ZORV_ResultCode_InvalidArgument for NULL, for a text that is not a JSON
   object and when no simulation has that serial number;
   ZORV_ResultCode_StartRequired while not started. */
ZORV_API ZORV_ResultCode ZORV_RemoveSimulation(const char* pDescription);

#ifdef __cplusplus
}
#endif

#endif /* ZORV_QV_NATIVE_EXPORTS_H */
