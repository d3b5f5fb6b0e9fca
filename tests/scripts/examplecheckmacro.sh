# Sourced by the scripts that build C programs of their own against the
# library: example_check_macro <checkout> prints the CHECK macro of
# examples/simulated_dc_servo.c (from its #define to its "while (0)"), so that
# their programs stop on a failing call as the example does and the macro is
# written in the example alone. Fails, saying so, when the example has none.
example_check_macro() {
  local macro
  macro=$(awk '/^#define CHECK\(call\)/ { inside = 1 }
               inside { print }
               inside && /while \(0\)$/ { exit }' "$1/examples/simulated_dc_servo.c")
  if [ -z "$macro" ]; then
    echo "examples/simulated_dc_servo.c defines no CHECK macro" >&2
    return 1
  fi
  printf '%s\n' "$macro"
}
