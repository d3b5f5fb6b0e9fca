/* An application that starts the library and returns from main without
   shutting it down: the library shuts itself down at unload and the process
   exits with 0 at once. */
#include <stdio.h>

#include "zorv_qv_native.h"

int main(void) {
    const ZORV_ResultCode result = ZORV_Startup("{\"logging.interval\": 100}");
    if (result != ZORV_ResultCode_Success) {
        fprintf(stderr, "ZORV_Startup gave %u\n", (unsigned)result);
        return 1;
    }
    return 0;
}
