#!/usr/bin/env python3
"""A scripted AT modem for the ModemManager tests, from the standard library.

ModemManager, started with --test-enable, is handed this modem through its
Test.SetProfile call with the port "abstract:NAME": it connects to the
abstract unix socket of that name, and this program answers its dialogue as
a small 3GPP modem registered on "Test Net" would. Anything unknown is
answered with ERROR.

    at_modem.py --socket abstract:NAME [--socket abstract:NAME2] [--log FILE]

With two sockets the daemon gets two AT ports: the first carries the data
call, the second keeps the dialogue (and the unsolicited results) going
while it does.

Commands on standard input, one a line:
    act N       the access technology of the registration (0 GSM, 2 UMTS,
                7 LTE), pushed at once as unsolicited +CREG/+CGREG/+CEREG
    csq N       the signal quality that +CSQ reports (0..31)
    urc LINE    sends LINE as an unsolicited result
    quit        ends the program
"""
import argparse
import os
import re
import selectors
import socket
import sys

MANUFACTURER = "Netinfo Labs"
MODEL = "VM-1"
REVISION = "1.0.7"
IMEI = "490154203237518"
IMSI = "001010123456789"
OPERATOR_LONG = "Test Net"
OPERATOR_NUMERIC = "00101"
LAC = "1A2B"
CELL = "01C3D4E"
# The network refuses a data call to this access point.
REFUSED_APN = "refused.example"


class Modem:
    def __init__(self):
        self.act = 7
        self.csq = 17
        self.cops_format = 0
        self.reg_modes = {"CREG": 0, "CGREG": 0, "CEREG": 0}
        self.contexts = {}
        self.cfun = 1
        self.active = False

    def registration(self, command):
        mode = self.reg_modes[command]
        if mode >= 2:
            return '+%s: %d,1,"%s","%s",%d' % (command, mode, LAC, CELL, self.act)
        return "+%s: %d,1" % (command, mode)

    def unsolicited_registration(self):
        # What a modem sends by itself when it moves to another radio.
        lines = []
        for command, mode in self.reg_modes.items():
            if mode >= 2:
                lines.append('+%s: 1,"%s","%s",%d' % (command, LAC, CELL, self.act))
            elif mode == 1:
                lines.append("+%s: 1" % command)
        return lines

    def operator(self):
        name = OPERATOR_NUMERIC if self.cops_format == 2 else OPERATOR_LONG
        return '+COPS: 0,%d,"%s",%d' % (self.cops_format, name, self.act)

    def answer(self, line):
        """The lines of the answer and the final result code."""
        upper = line.upper()
        fixed = {
            "AT": [], "ATZ": [], "ATE0": [], "ATE1": [], "ATV1": [], "ATX4": [], "AT&C1": [],
            "AT+CMEE=1": [], "ATH": [], "AT+CGATT=1": [],
            "AT+GCAP": ["+GCAP: +CGSM"],
            "AT+CGMI": [MANUFACTURER], "AT+GMI": [MANUFACTURER],
            "AT+CGMM": [MODEL], "AT+GMM": [MODEL],
            "AT+CGMR": [REVISION], "AT+GMR": [REVISION],
            "AT+CGSN": [IMEI], "AT+GSN": [IMEI],
            "ATI": ["%s %s" % (MANUFACTURER, MODEL)],
            "AT+CIMI": [IMSI],
            "AT+CPIN?": ["+CPIN: READY"],
            "AT+CGATT?": ["+CGATT: 1"],
            "AT+CGDCONT=?": ['+CGDCONT: (1-16),"IP",,,(0-2),(0-4)',
                             '+CGDCONT: (1-16),"IPV6",,,(0-2),(0-4)',
                             '+CGDCONT: (1-16),"IPV4V6",,,(0-2),(0-4)'],
            "AT+COPS=?": ['+COPS: (2,"%s","Test","%s",7),,(0-4),(0-2)' % (OPERATOR_LONG, OPERATOR_NUMERIC)],
        }
        if upper in fixed:
            return fixed[upper], "OK"
        if upper == "AT+CFUN?":
            return ["+CFUN: %d" % self.cfun], "OK"
        match = re.fullmatch(r"AT\+CFUN=(\d)(,\d)?", upper)
        if match:
            self.cfun = int(match.group(1))
            return [], "OK"
        if upper == "AT+CSQ":
            return ["+CSQ: %d,99" % self.csq], "OK"
        match = re.fullmatch(r"AT\+COPS=3,([02])", upper)
        if match:
            self.cops_format = int(match.group(1))
            return [], "OK"
        if upper in ("AT+COPS=0", "AT+COPS=0,,"):
            return [], "OK"
        if upper == "AT+COPS?":
            return [self.operator()], "OK"
        match = re.fullmatch(r"AT\+(CREG|CGREG|CEREG)=([0-3])", upper)
        if match:
            self.reg_modes[match.group(1)] = int(match.group(2))
            return [], "OK"
        match = re.fullmatch(r"AT\+(CREG|CGREG|CEREG)\?", upper)
        if match:
            return [self.registration(match.group(1))], "OK"
        match = re.fullmatch(r'AT\+CGDCONT=(\d+),"([A-Z0-9]+)","([^"]*)".*', line, re.IGNORECASE)
        if match:
            self.contexts[int(match.group(1))] = (match.group(2), match.group(3))
            return [], "OK"
        if upper == "AT+CGDCONT?":
            return ['+CGDCONT: %d,"%s","%s","0.0.0.0",0,0' % (cid, pdp, apn)
                    for cid, (pdp, apn) in sorted(self.contexts.items())], "OK"
        if upper == "AT+CGACT?":
            return ["+CGACT: %d,%d" % (cid, 1 if self.active else 0) for cid in sorted(self.contexts)], "OK"
        if re.fullmatch(r"AT\+CGACT=0(,\d+)?", upper):
            self.active = False
            return [], "OK"
        match = re.fullmatch(r"ATD\*99(?:\*\*\*(\d+))?#", upper)
        if match:
            if self.contexts.get(int(match.group(1) or 1), ("", ""))[1] == REFUSED_APN:
                # "requested service option not subscribed"
                return [], "+CME ERROR: 133"
            self.active = True
            return [], "CONNECT 100000000"
        return [], "ERROR"


class Port:
    """One connection of the daemon to one of the sockets."""

    def __init__(self, connection):
        self.connection = connection
        self.buffer = b""
        self.data_mode = False  # after CONNECT: the link's own bytes


class Server:
    def __init__(self, names, log):
        self.log = log
        self.modem = Modem()
        self.selector = selectors.DefaultSelector()
        self.listeners = []
        for name in names:
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            # The daemon connects to the abstract socket named by the whole string.
            listener.bind(b"\0" + name.encode())
            listener.listen(4)
            self.selector.register(listener, selectors.EVENT_READ, self.accept)
            self.listeners.append(listener)
        self.selector.register(sys.stdin, selectors.EVENT_READ, self.control)
        self.ports = {}
        self.running = True

    def note(self, text):
        if self.log:
            self.log.write(text + "\n")
            self.log.flush()

    def accept(self, listener):
        connection, _ = listener.accept()
        self.ports[connection] = Port(connection)
        self.selector.register(connection, selectors.EVENT_READ, self.receive)
        self.note("connected")

    def write(self, port, text):
        try:
            port.connection.sendall(text.encode())
        except OSError:
            pass

    def broadcast(self, lines):
        for port in list(self.ports.values()):
            if port.data_mode:
                continue
            for line in lines:
                self.note("> %s" % line)
                self.write(port, "\r\n%s\r\n" % line)

    def close(self, port):
        self.selector.unregister(port.connection)
        del self.ports[port.connection]
        port.connection.close()
        if port.data_mode:
            # Hanging up the data port ends the call.
            self.modem.active = False
        self.note("closed")

    def receive(self, connection):
        port = self.ports[connection]
        try:
            data = connection.recv(4096)
        except OSError:
            data = b""
        if not data:
            self.close(port)
            return
        port.buffer += data
        if port.data_mode:
            # Data mode ends with the escape sequence.
            if b"+++" not in port.buffer:
                port.buffer = b""
                return
            port.buffer = port.buffer.split(b"+++", 1)[1]
            port.data_mode = False
            self.modem.active = False
            self.note("< +++")
            self.write(port, "\r\nOK\r\n")
        while b"\r" in port.buffer and not port.data_mode:
            raw, port.buffer = port.buffer.split(b"\r", 1)
            line = raw.strip(b"\n").decode("ascii", "replace").strip()
            if not line:
                continue
            self.note("< %s" % line)
            lines, result = self.modem.answer(line)
            self.write(port, "".join("\r\n%s\r\n" % item for item in lines) + "\r\n%s\r\n" % result)
            if result.startswith("CONNECT"):
                port.data_mode = True
                port.buffer = b""

    def control(self, _):
        line = sys.stdin.readline()
        if not line:
            self.running = False
            return
        command, _, argument = line.strip().partition(" ")
        if command == "act":
            self.modem.act = int(argument)
            self.broadcast(self.modem.unsolicited_registration())
        elif command == "csq":
            self.modem.csq = int(argument)
        elif command == "urc":
            self.broadcast([argument])
        elif command == "quit":
            self.running = False

    def run(self):
        while self.running:
            for key, _ in self.selector.select():
                key.data(key.fileobj)
                if not self.running:
                    break


def main():
    parser = argparse.ArgumentParser(description="A scripted AT modem on an abstract unix socket.")
    parser.add_argument("--socket", action="append", required=True,
                        help="the whole name, e.g. abstract:netinfo-test; may be given twice")
    parser.add_argument("--log", help="file that receives the dialogue")
    args = parser.parse_args()
    log = open(args.log, "a", encoding="utf-8") if args.log else None
    server = Server(args.socket, log)
    print("ready", flush=True)
    server.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
