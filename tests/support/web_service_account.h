#pragma once

class Web_Service_Double;

// The shared state logged in to the double's account: its account id and upload password,
// short time-outs, the server address and the connection probe aimed at it, no warning boxes.
void Use_Service_Account(const Web_Service_Double& service);
