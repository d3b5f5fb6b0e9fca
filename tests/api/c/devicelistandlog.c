/* An application's first calls, built as strict C99 against the public
   header and the shared library: the device list, opening, the user's log
   text and its callbacks, before start-up and on a library with nothing to
   discover. */
#include <stdio.h>
#include <string.h>

#include "expectresult.h"
#include "zorv_qv_native.h"

/* Runs one library lifetime in order, with calls refused before start-up, the same kinds of calls
   after it, then shutdown and one more refusal. The two handlers only write to these file-level
   counters, and main reads them once the matching handler is unregistered. No lock guards the
   counters, so the log check relies on the handler running on the calling thread. */
static unsigned g_userLines;
static unsigned g_userData;
static unsigned g_listChanges;

/* With "logging.interval" 0 the library logs on the calling thread, so the
   line has arrived when the call returns. */
static void OnLogLine(const char* text, unsigned length, unsigned userData) {
    /* The message arrives inside quoted text, so its own quotes are escaped: hello "C" is looked
       for as hello \"C\". The length must equal strlen, so it leaves out the terminating null. A
       line that fails any of these tests is not counted, and main then fails. */
    if (strstr(text, "\"category\": \"User\"") != NULL && strstr(text, "hello \\\"C\\\"") != NULL &&
        strlen(text) == length) {
        ++g_userLines;
        g_userData = userData;
    }
}

static void OnListChange(ZORV_DeviceListChange change, const ZORV_DeviceInfo* info, unsigned userData) {
    (void)change;
    (void)info;
    (void)userData;
    ++g_listChanges;
}

int main(void) {
    /* Starts nonzero so that the 0 checked after the refused open must have been written by that
       call. */
    uint32_t handle = 0x55;
    /* Nonzero for the same reason: the later count of 0 cannot be a leftover initial value. */
    uint16_t count = 7;
    ZORV_DeviceInfo records[2];
    const unsigned char packet[6] = {0x05, 0x00, 0x00, 0x00, 0x50, 0x01};

    EXPECT_RESULT(ZORV_Open("27000123", "", 0x3F0004, &handle), ZORV_ResultCode_StartRequired);
    if (handle != 0) {
        fprintf(stderr, "the handle of a failed open is %u\n", (unsigned)handle);
        return 1;
    }
    EXPECT_RESULT(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_StartRequired);
    EXPECT_RESULT(ZORV_AddUserMessageToLog("too early"), ZORV_ResultCode_StartRequired);
    EXPECT_RESULT(ZORV_DiscoverEthernetDeviceInfo("127.0.0.1", "127.0.0.1", 1, 1, records, 2, &count),
                  ZORV_ResultCode_StartRequired);

    EXPECT_RESULT(ZORV_Startup("{\"logging.interval\": 0, \"logging.consoleOutput.level\": \"None\", "
                               "\"deviceDiscovery.connections\": \"\", \"deviceDiscovery.interval\": 0}"),
                  ZORV_ResultCode_Success);
    EXPECT_RESULT(ZORV_GetDeviceListItemCount(&count), ZORV_ResultCode_Success);
    if (count != 0) {
        fprintf(stderr, "%u devices listed without connections\n", (unsigned)count);
        return 1;
    }
    EXPECT_RESULT(ZORV_GetDeviceListItemCount(NULL), ZORV_ResultCode_InvalidArgument);
    /* A null record array is refused even when zero records are asked for. */
    EXPECT_RESULT(ZORV_GetDeviceListItems(0, 0, NULL, &count), ZORV_ResultCode_InvalidArgument);
    /* Asking for two records of an empty list succeeds; a short list is no error. */
    EXPECT_RESULT(ZORV_GetDeviceListItems(0, 2, records, &count), ZORV_ResultCode_Success);
    EXPECT_RESULT(ZORV_Open("27000123", "", 0x3F0004, NULL), ZORV_ResultCode_InvalidArgument);
    EXPECT_RESULT(ZORV_GetDeviceInfo(0, records), ZORV_ResultCode_InvalidHandle);
    EXPECT_RESULT(ZORV_WritePacket(0, packet, 6), ZORV_ResultCode_InvalidHandle);
    /* Handle 0 is invalid here too, yet the null packet decides the result, so arguments are
       checked before the handle. */
    EXPECT_RESULT(ZORV_WritePacket(0, NULL, 6), ZORV_ResultCode_InvalidArgument);
    EXPECT_RESULT(ZORV_DiscoverEthernetDeviceInfo("127.0.0.1", NULL, 1, 1, records, 2, &count),
                  ZORV_ResultCode_InvalidArgument);

    EXPECT_RESULT(ZORV_RegisterLoggingHandler(OnLogLine, ZORV_LogLevel_Information, ZORV_LogCategoryFilter_User, 16),
                  ZORV_ResultCode_Success);
    /* The refused null message must not reach the handler either, since exactly one line is
       expected below. */
    EXPECT_RESULT(ZORV_AddUserMessageToLog(NULL), ZORV_ResultCode_InvalidArgument);
    EXPECT_RESULT(ZORV_AddUserMessageToLog("hello \"C\""), ZORV_ResultCode_Success);
    EXPECT_RESULT(ZORV_UnregisterLoggingHandler(OnLogLine), ZORV_ResultCode_Success);
    /* Removing a handler that is already gone still succeeds. */
    EXPECT_RESULT(ZORV_UnregisterLoggingHandler(OnLogLine), ZORV_ResultCode_Success);
    if (g_userLines != 1 || g_userData != 16) {
        fprintf(stderr, "the user's line arrived %u times with user data %u\n", g_userLines, g_userData);
        return 1;
    }

    /* The list does not change between these two calls, so a count above 0 would mean that
       registering alone triggers the handler. */
    EXPECT_RESULT(ZORV_RegisterDeviceListChangeHandler(OnListChange, 1), ZORV_ResultCode_Success);
    EXPECT_RESULT(ZORV_UnregisterDeviceListChangeHandler(OnListChange), ZORV_ResultCode_Success);
    if (g_listChanges != 0) {
        fprintf(stderr, "%u changes of an empty list\n", g_listChanges);
        return 1;
    }

    EXPECT_RESULT(ZORV_Shutdown(), ZORV_ResultCode_Success);
    /* After shutdown the library answers as it did before start-up. */
    EXPECT_RESULT(ZORV_AddUserMessageToLog("too late"), ZORV_ResultCode_StartRequired);
    return 0;
}
