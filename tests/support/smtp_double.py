# An SMTP server for tests on 127.0.0.1: STARTTLS required, AUTH with one user, every
# message kept as <n>.eml in the output folder. Prints its port, runs until stdin closes.
import logging
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

cert, key, user, password, out_dir = sys.argv[1:6]
# Refused handshakes are part of the tests; their tracebacks are noise.
logging.getLogger("mail.log").setLevel(logging.CRITICAL)


class Keep:
    async def handle_DATA(self, server, session, envelope):
        path = os.path.join(out_dir, "%04d.eml" % len(os.listdir(out_dir)))
        with open(path + ".part", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        os.rename(path + ".part", path)
        return "250 OK"


def check(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login == user.encode()
          and auth_data.password == password.encode())
    return AuthResult(success=ok, handled=False)


probe = socket.socket()
probe.bind(("127.0.0.1", 0))
port = probe.getsockname()[1]
probe.close()

tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
tls.load_cert_chain(cert, key)
controller = Controller(Keep(), hostname="127.0.0.1", port=port, tls_context=tls,
                        require_starttls=True, authenticator=check, auth_required=True)
controller.start()
print(port, flush=True)
sys.stdin.read()
controller.stop()
