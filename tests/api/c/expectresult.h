/* The C programs' check: returns 1 from main, naming the call, when a call
   does not give the expected result code. */
#ifndef ZORV_TESTS_EXPECTRESULT_H
#define ZORV_TESTS_EXPECTRESULT_H

#include <stdio.h>

#include "zorv_qv_native.h"

#define EXPECT_RESULT(call, expected)                                                        \
    do {                                                                                     \
        const ZORV_ResultCode result_ = (call);                                              \
        if (result_ != (ZORV_ResultCode)(expected)) {                                        \
            fprintf(stderr, "%s gave %u, expected %u\n", #call, (unsigned)result_,           \
                    (unsigned)(expected));                                                   \
            return 1;                                                                        \
        }                                                                                    \
    } while (0)

#endif /* ZORV_TESTS_EXPECTRESULT_H */
