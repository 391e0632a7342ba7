"""Asks an X server whether a top-level window with a given name is mapped, in well under a
millisecond, so the benchmark can watch a program's start-up closely (starting xdotool for every look
costs tens of milliseconds). Speaks just enough of the X11 core protocol over the local socket; the
benchmark's Xvfb asks for no authorisation. Only the standard library is used."""

import socket
import struct

WM_NAME = 39
ANY_PROPERTY_TYPE = 0
VIEWABLE = 2


class XError(Exception):
    pass


class Display:
    def __init__(self, display):
        """`display` like ":92"."""
        number = display.lstrip(":").split(".")[0]
        self._socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._socket.connect("/tmp/.X11-unix/X%s" % number)
        # Little-endian, protocol 11.0, no authorisation.
        self._socket.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        status, reason_length, _, _, extra_words = struct.unpack("<BBHHH", self._read(8))
        body = self._read(extra_words * 4)
        if status != 1:
            raise XError("the X server refused the connection: %r" % body[:reason_length])
        vendor_length, = struct.unpack_from("<H", body, 16)
        format_count, = struct.unpack_from("<B", body, 21)
        screens = 32 + (vendor_length + 3) // 4 * 4 + 8 * format_count
        self.root, = struct.unpack_from("<I", body, screens)

    def close(self):
        self._socket.close()

    def _read(self, size):
        data = b""
        while len(data) < size:
            chunk = self._socket.recv(size - len(data))
            if not chunk:
                raise XError("the X server closed the connection")
            data += chunk
        return data

    def _request(self, data):
        """Sends one request and returns its reply, or None when the server answered with an error
        (a window can go away between two requests)."""
        self._socket.sendall(data)
        head = self._read(32)
        if head[0] == 0:
            return None
        if head[0] != 1:
            raise XError("unexpected event %d (none was asked for)" % head[0])
        extra, = struct.unpack_from("<I", head, 4)
        return head + self._read(extra * 4)

    def top_level_windows(self):
        reply = self._request(struct.pack("<BxHI", 15, 2, self.root))  # QueryTree
        if reply is None:
            raise XError("QueryTree of the root window failed")
        count, = struct.unpack_from("<H", reply, 16)
        return struct.unpack_from("<%dI" % count, reply, 32)

    def is_viewable(self, window):
        reply = self._request(struct.pack("<BxHI", 3, 2, window))  # GetWindowAttributes
        return reply is not None and reply[26] == VIEWABLE

    def name(self, window):
        reply = self._request(struct.pack("<BxHIIIII", 20, 6, window, WM_NAME, ANY_PROPERTY_TYPE, 0, 256))
        if reply is None:
            return None
        value_format = reply[1]
        length, = struct.unpack_from("<I", reply, 16)
        return reply[32:32 + length * max(value_format, 8) // 8].decode("utf-8", errors="replace")

    def mapped_window(self, name):
        """A viewable top-level window called `name`, or None."""
        for window in self.top_level_windows():
            if self.name(window) == name and self.is_viewable(window):
                return window
        return None
